#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Writes "Owner enter Other" / "Owner exit Other" for the volume hooks of its object.
class VolumeLog final : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> onEnter;

 protected:
  void OnVolumeEntered(Collider& other) override {
    log->push_back(sceneObject().name() + " enter " + other.sceneObject().name());
    if (onEnter) onEnter(other);
  }
  void OnVolumeExited(Collider& other) override {
    log->push_back(sceneObject().name() + " exit " + other.sceneObject().name());
  }
};

// Holds the log as a base, so that it outlives the engine, whose teardown still reports exits.
struct VolumeLogHolder {
  std::vector<std::string> log;
};

class VolumeTest : protected VolumeLogHolder, public PhysicsTesting::PhysicsFixture {
 protected:
  using Log = std::vector<std::string>;

  SphereCollider& Volume(const std::string& name, const Vector3& position, float radius) {
    SphereCollider& volume = Sphere(name, position, radius);
    volume.SetIsTrigger(true);
    volume.sceneObject().AddComponent<VolumeLog>().log = &log;
    return volume;
  }
  // Runs frames until one of them has run a fixed step.
  void StepToFixedStep() {
    uint64_t before = engine.time().fixedStepCount;
    while (engine.time().fixedStepCount == before) runner.Step();
  }
};

TEST_F(VolumeTest, EntersAndExitsAtFixedStepsOnTheVolumesObjectOnly) {
  Volume("Radar", {0, 0, 0}, 2);
  BoxCollider& enemy = Box("Enemy", {5, 0, 0}, {1, 1, 1});
  enemy.sceneObject().AddComponent<VolumeLog>().log = &log;
  StepToFixedStep();
  EXPECT_TRUE(log.empty());

  enemy.transform().SetPosition({2.4f, 0, 0});  // its face at 1.9, inside the radius
  EXPECT_TRUE(log.empty()) << "volumes are checked at fixed steps only";
  StepToFixedStep();
  EXPECT_EQ(log, (Log{"Radar enter Enemy"}));
  StepToFixedStep();
  StepToFixedStep();
  EXPECT_EQ(log.size(), 1u) << "no repeats while it stays";

  enemy.transform().SetPosition({2.6f, 0, 0});
  StepToFixedStep();
  EXPECT_EQ(log, (Log{"Radar enter Enemy", "Radar exit Enemy"}));
}

TEST_F(VolumeTest, AColliderThatLeavesTheWorldWhileInsideExits) {
  enum class Leave { SwitchOff, Deactivate, DestroyComponent, DestroyObject };
  const Leave ways[] = {Leave::SwitchOff, Leave::Deactivate, Leave::DestroyComponent, Leave::DestroyObject};
  Volume("Radar", {0, 0, 0}, 2);
  for (Leave way : ways) {
    log.clear();
    BoxCollider& enemy = Box("Enemy", {1, 0, 0}, {1, 1, 1});
    StepToFixedStep();
    ASSERT_EQ(log, (Log{"Radar enter Enemy"}));
    switch (way) {
      case Leave::SwitchOff:
        enemy.SetEnabled(false);
        break;
      case Leave::Deactivate:
        enemy.sceneObject().SetActive(false);
        break;
      case Leave::DestroyComponent:
        Destroy(enemy);
        runner.Step();
        break;
      case Leave::DestroyObject:
        Destroy(enemy.sceneObject());
        runner.Step();
        break;
    }
    EXPECT_EQ(log, (Log{"Radar enter Enemy", "Radar exit Enemy"})) << static_cast<int>(way);
    StepToFixedStep();
    EXPECT_EQ(log.size(), 2u) << static_cast<int>(way);
    if (SceneObject* left = scene.Find("Enemy")) Destroy(*left);
    runner.Step();
  }
}

TEST_F(VolumeTest, AVolumeSwitchedOffLetsGoOfItsContentsAndTakesThemBackWhenOn) {
  SphereCollider& radar = Volume("Radar", {0, 0, 0}, 2);
  Box("A", {1, 0, 0}, {1, 1, 1});
  Sphere("B", {0, 0, -1}, 0.5f);
  StepToFixedStep();
  EXPECT_EQ(log, (Log{"Radar enter A", "Radar enter B"}));
  radar.SetEnabled(false);
  EXPECT_EQ(log, (Log{"Radar enter A", "Radar enter B", "Radar exit A", "Radar exit B"}));
  radar.SetEnabled(true);
  StepToFixedStep();
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "Radar enter A");

  // Two volumes see each other; a growing radius takes in what it reaches.
  log.clear();
  Volume("Zone", {0, 0, 6}, 1);
  StepToFixedStep();
  EXPECT_TRUE(log.empty());
  radar.SetRadius(5.5f);
  StepToFixedStep();
  EXPECT_EQ(log, (Log{"Radar enter Zone", "Zone enter Radar"}));
}

TEST_F(VolumeTest, HandlersMaySwitchCollidersOffInTheMiddleOfTheReports) {
  SphereCollider& first = Volume("First", {0, 0, 0}, 2);
  Volume("Second", {0, 0, 5}, 2);
  BoxCollider& piece = Box("Piece", {8, 0, 0}, {1, 1, 2});
  first.GetComponent<VolumeLog>()->onEnter = [](Collider& other) { other.SetEnabled(false); };
  StepToFixedStep();
  piece.transform().SetPosition({0, 0, 2.5f});  // in both
  StepToFixedStep();
  // First switches the piece off as it enters: it exits First, and Second, which had not been told
  // of it yet, hears nothing rather than an exit without an entry.
  EXPECT_EQ(log, (Log{"First enter Piece", "First exit Piece"}));
  piece.SetEnabled(true);
  first.GetComponent<VolumeLog>()->onEnter = nullptr;
  StepToFixedStep();
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace
