/*
 * Runs whole scenes through a headless engine and checks that the navigation system gives a loaded
 * level a mesh made from its static colliders. SetUp writes the scene files and registers the
 * component types, a test then asks for a scene by its build index, and a step of the runner
 * follows before the result is looked up. The first test goes on to walk an agent round the wall
 * and to unload the level, the second loads a scene whose settings are refused.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// A level as a designer writes it: the ground and a wall as box colliders, a crate that physics
// moves, a pressure plate that is only a trigger, a low step, and a guard with his agent.
const char* kLevel = R"({
  "settings": { "navigation": { "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.3, "cellSize": 0.1 } },
  "objects": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Wall", "position": [0, 1, 0], "rotation": [0, 0, 0],
      "components": [ { "type": "BoxCollider", "size": [10, 2, 0.4] } ] },
    { "name": "Crate", "position": [6, 0.5, 6], "components": [ { "type": "BoxCollider" }, { "type": "RigidBody" } ] },
    { "name": "Plate", "position": [-6, 0.5, 6], "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
    { "name": "Step", "position": [6, 0.1, -6], "components": [ { "type": "BoxCollider", "size": [2, 0.2, 2] } ] },
    { "name": "Guard", "position": [0, 0, -3],
      "components": [ { "type": "NavAgent", "speed": 2, "angularSpeed": 360 }, { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8 } ] }
  ] })";

class NavigationSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The place in this list is the build index: 0 is the good level and 1 the broken one, as the
    // tests load them.
    assets.Write("build.json", R"({ "scenes": ["scenes/level.json", "scenes/broken.json"] })");
    assets.Write("scenes/level.json", kLevel);
    assets.Write("scenes/broken.json", R"({ "settings": { "navigation": { "agentRadius": -1 } }, "objects": [] })");
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
    Engine& engine = runner->engine();
    navigation = &engine.AddSubsystem<NavigationSystem>();
    // The scene files name their components by type, so the types are registered before a test
    // loads a scene.
    RegisterPhysicsComponents(engine.registry());
    RegisterNavigationComponents(engine.registry());
    ASSERT_TRUE(engine.LoadBuildList());
  }

  // Declared before the runner so that it is destroyed after it, and the files outlast the engine
  // that reads from them.
  TestSupport::TempAssets assets;
  std::unique_ptr<HeadlessRunner> runner;
  NavigationSystem* navigation = nullptr;
};

TEST_F(NavigationSceneTest, ALevelsMeshIsBuiltFromItsStaticCollidersWhenItLoads) {
  LogCapture log;
  SceneManager::LoadScene(0);
  runner->Step();
  Scene* level = SceneManager::GetSceneByBuildIndex(0);
  ASSERT_NE(level, nullptr);
  const NavMesh* mesh = navigation->MeshOf(*level);
  ASSERT_NE(mesh, nullptr);
  bool logged = false;
  for (const auto& line : log.Lines())
    logged = logged || (line.message.find("Navigation mesh of scenes/level.json: ") == 0 &&
                        line.message.find(" ms") != std::string::npos);
  EXPECT_TRUE(logged) << "the build and its time are logged";

  Vector3 at;
  EXPECT_FALSE(mesh->SamplePosition({0, 2, 0}, 0.2f, at)) << "the wall's top";
  EXPECT_TRUE(mesh->SamplePosition({6, 0, 6}, 0.2f, at)) << "a body's collider is not level geometry";
  EXPECT_TRUE(mesh->SamplePosition({-6, 0, 6}, 0.2f, at)) << "nor is a trigger";
  // The step's centre is at 0.1 and its height is 0.2, so its top is at y = 0.2, below the climb
  // of 0.3.
  ASSERT_TRUE(mesh->SamplePosition({6, 0.2f, -6}, 0.2f, at)) << "a step within the climb is floor";
  EXPECT_NEAR(at.y, 0.2f, 0.1f);
  // The range of 0.05 is much less than the capsule's radius of 0.4, so a hole cut round the guard
  // would make this fail.
  EXPECT_TRUE(mesh->SamplePosition({0, 0, -3}, 0.05f, at)) << "an agent's own collider leaves no hole where it stands";

  auto* guard = FindFirst<NavAgent>();
  ASSERT_NE(guard, nullptr);
  EXPECT_FLOAT_EQ(guard->speed(), 2.0f);
  // The target is straight across the wall from the guard, who has to go round an end of it.
  ASSERT_TRUE(guard->SetDestination({0, 0, 3}));
  float fastest = 0;
  // At 1/60 s a frame the limit is 10 s. The way round by the corner near (5.4, 0.6) is about 13
  // units, or some 6.5 s at speed 2, so an agent that gets stuck ends the loop instead of hanging
  // the test.
  for (int frame = 0; frame < 60 * 10 && guard->remainingDistance() != 0.0f; ++frame) {
    runner->Step();
    fastest = std::max(fastest, guard->velocity().Magnitude());
  }
  // This tells an arrival from a loop that ran out of frames. The distance has to become exactly
  // zero, not merely small.
  EXPECT_EQ(guard->remainingDistance(), 0.0f);
  EXPECT_LT(Vector3::Distance(guard->transform().position(), {0, 0, 3}), 1e-3f);
  // The peak over all frames is compared, so a short burst above the limit on a corner would show
  // too.
  EXPECT_LE(fastest, 2.0f + 1e-3f) << "at the speed the level gave it";

  auto unload = SceneManager::UnloadSceneAsync(*level);
  runner->Step();
  // The unload is asynchronous, so the flag is read after a step has been run.
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(navigation->MeshOf(*level), nullptr);
}

TEST_F(NavigationSceneTest, BadNavigationSettingsAreReportedWithTheSceneAndThePlace) {
  LogCapture log;
  SceneManager::LoadScene(1);
  runner->Step();
  Scene* level = SceneManager::GetSceneByBuildIndex(1);
  ASSERT_NE(level, nullptr) << "the scene itself loads";
  // Refused settings cost the scene its mesh but not its loading, so a caller of MeshOf has to be
  // ready for null.
  EXPECT_EQ(navigation->MeshOf(*level), nullptr);
  EXPECT_TRUE(log.HasError("scenes/broken.json: /settings/navigation/agentRadius: expected a radius above 0"));
}

}  // namespace
