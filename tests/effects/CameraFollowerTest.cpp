#include <gtest/gtest.h>

#include "effects/CameraFollower.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::Camera {
namespace {

// The rig placed 12 up and 8 back in the game scene, with its navigator, and a player.
class CameraFollowerTest : public ::testing::Test {
 protected:
  CameraFollowerTest() {
    Platform::SceneObject& rigObject = scene.CreateObject("Camera Rig");
    rigObject.transform().SetPosition({0, 12, -8});
    scene.CreateObject("Navigator", &rigObject.transform());
    rig = &rigObject.AddComponent<CameraFollower>();
    player = &scene.CreateObject("Player");
    player->transform().SetPosition({5, 0, 5});
  }
  Platform::Vector3 At() const { return rig->transform().position(); }

  Platform::HeadlessRunner runner;
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Game");
  CameraFollower* rig = nullptr;
  Platform::SceneObject* player = nullptr;
};

TEST_F(CameraFollowerTest, TheRigKeepsItsScenePlacementAsItsOffsetFromThePlayer) {
  rig->SetTarget(player);
  EXPECT_EQ(At(), Platform::Vector3(5, 12, -3));
  EXPECT_EQ(rig->difference(), Platform::Vector3(0, -12, 8));
  runner.StepFrames(30);
  EXPECT_TRUE(Platform::Vector3::Distance(At(), {5, 12, -3}) < 1e-4f);

  // Without a target the rig stays; a new target jumps it to its offset from him.
  rig->SetTarget(nullptr);
  EXPECT_FALSE(rig->enabled());
  player->transform().SetPosition({-4, 0, 2});
  runner.StepFrames(5);
  EXPECT_TRUE(Platform::Vector3::Distance(At(), {5, 12, -3}) < 1e-4f);
  rig->SetTarget(player);
  EXPECT_EQ(At(), Platform::Vector3(-4, 12, -6));
}

TEST_F(CameraFollowerTest, SmoothingIsAShareOfTheWayPerFrame) {
  rig->SetTarget(player);
  rig->lerpFactor = 1;
  player->transform().SetPosition({7, 0, 5});
  runner.Step();
  EXPECT_TRUE(Platform::Vector3::Distance(At(), {7, 12, -3}) < 1e-4f);
  rig->lerpFactor = 0;
  player->transform().SetPosition({9, 0, 5});
  runner.StepFrames(10);
  EXPECT_TRUE(Platform::Vector3::Distance(At(), {7, 12, -3}) < 1e-4f);
}

TEST_F(CameraFollowerTest, TheRigNeverLeavesItsSphere) {
  rig->SetTarget(player);
  rig->lerpFactor = 1;
  // The desired place is 60 units from the origin.
  player->transform().SetPosition({0, -12, 68});
  runner.Step();
  EXPECT_NEAR(At().Magnitude(), 50, 1e-3f);
  rig->lerpFactor = 0.5f;
  runner.StepFrames(20);
  EXPECT_LE(At().Magnitude(), 50 + 1e-3f);
}

TEST_F(CameraFollowerTest, AShakeLastsItsRealTimeAtAnyTimeScale) {
  rig->SetTarget(player);
  rig->minMaxX = {2, 3};
  rig->minMaxY = {-3, -2};
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    Platform::Time::SetTimeScale(scale);
    rig->CameraShaker();
    const Platform::Vector3 offset = rig->navigator()->localPosition();
    EXPECT_GE(offset.x, 0.2f);
    EXPECT_LE(offset.x, 0.3f);
    EXPECT_LE(offset.y, -0.2f);
    // Ten offsets 0.01 seconds of real time apart, at one frame each on a 60 Hz clock.
    runner.StepSeconds(0.1f);
    EXPECT_NE(rig->navigator()->localPosition(), Platform::Vector3(0, 0, 0)) << scale;
    runner.StepSeconds(0.1f);
    EXPECT_EQ(rig->navigator()->localPosition(), Platform::Vector3(0, 0, 0)) << scale;
  }
  Platform::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Game::Camera
