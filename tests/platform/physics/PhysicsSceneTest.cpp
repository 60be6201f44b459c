/*
 * Checks physics content end to end, from JSON on disk to simulated behaviour. A test hands its
 * level text to the fixture, which writes it beside a build list and a ragdoll prefab, starts an
 * engine on that folder and loads the level as scene 0. The tests then read the loaded components,
 * step the clock and cast lines to see where things ended up. The last test rewrites the level
 * file and loads it again in the same engine, looking at the log for what was refused or reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

class PhysicsSceneTest : public ::testing::Test {
 protected:
  // Runs the whole load: files first, then the engine that reads them, then one step, after which
  // the tests look for the scene. A failed ASSERT in here returns from this function only, and the
  // test body carries on.
  void Start(const std::string& level) {
    assets.Write("build.json", R"({"scenes": ["level.json"], "layers": {"8": "Player", "9": "Enemy", "10": "Wall"},
                                   "physics": {"gravity": [0, -5, 0]}})");
    assets.Write("level.json", level);
    // Leg and torso meet at y = 1.5: the leg's anchor is at 1.2 + 0.3, and the torso's lower end
    // at 2 - 1 / 2.
    assets.Write("prefabs/ragdoll.json", R"({"objects": [{"name": "Ragdoll", "children": [
      {"name": "Torso", "position": [0, 2, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1}, {"type": "RigidBody", "mass": 5}]},
      {"name": "Leg", "position": [0, 1.2, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.15, "height": 0.6}, {"type": "RigidBody"},
        {"type": "ConeTwistJoint", "connectedBody": "@Ragdoll/Torso:RigidBody", "anchor": [0, 0.3, 0],
         "axis": [0, 1, 0], "swingSpan1": 30}]}]}]})");
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
    // Levels name their components by type string, so the physics types are registered before any
    // scene is loaded.
    RegisterPhysicsComponents(runner->engine().registry());
    ASSERT_TRUE(runner->engine().LoadBuildList());
    SceneManager::LoadScene(0);
    runner->Step();
  }

  // Declared before the runner so that it is destroyed after it: the engine is gone before its
  // asset folder object is.
  TestSupport::TempAssets assets;
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(PhysicsSceneTest, LevelsDeclareCollidersBodiesAndJoints) {
  // The crate's frozen X and rotation keep it upright under the line cast at x = 0. The zone
  // overlaps the floor's edge, and the guard starts with its collider disabled.
  Start(R"({"objects": [
    {"name": "Floor", "layer": 10, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [
      {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0]},
      {"type": "RigidBody", "mass": 2, "drag": 0.1, "constraints": ["FreezePositionX", "FreezeRotation"],
       "excludeLayers": [9, 8]}]},
    {"name": "Zone", "position": [6, 0, 0], "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true}]},
    {"name": "Guard", "layer": 9, "position": [-6, 0, 0], "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "direction": 1, "enabled": false}]}
  ]})");
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  PhysicsWorld& world = PhysicsWorld::Of(runner->engine());
  EXPECT_EQ(world.gravity(), Vector3(0, -5, 0));
  EXPECT_EQ(world.colliderCount(), 3) << "the guard's capsule is switched off";
  EXPECT_EQ(FindFirst<RigidBody>()->constraints(),
            RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotation);
  // The level lists layer numbers 9 and 8, while the expected mask is built from the names that
  // build.json gives them; the order in the list does not matter.
  EXPECT_EQ(FindFirst<RigidBody>()->excludeLayers(), LayerMask::GetMask("Enemy", "Player"));
  // Under a gravity of 5 the crate needs about one second to drop the 2.5 units from y = 3 to its
  // rest at 0.5, so three seconds leave time to settle. Its top is then at y = 1, which is 9 below
  // the start of the cast.
  runner->StepSeconds(3);
  RaycastHit hit;
  ASSERT_TRUE(Physics::LineCast({0, 10, 0}, {0, -10, 0}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
  EXPECT_NEAR(hit.distance, 9, 0.02f) << "the crate fell onto the floor";
  // The same line with a mask finds nothing, since the floor is on layer 10 and the crate is given
  // neither of the masked layers.
  EXPECT_FALSE(Physics::LineCast({0, 10, 0}, {0, -10, 0}, LayerMask::GetMask("Enemy", "Player")));
  // Line casts report triggers too: the zone's top at y = 3 is met before the floor's at 0.
  ASSERT_TRUE(Physics::LineCast({6, 10, 0}, {6, -10, 0}, hit));
  EXPECT_TRUE(hit.collider->isTrigger());

  // The search finds the capsule even while it is disabled.
  auto* guard = FindFirst<CapsuleCollider>();
  ASSERT_NE(guard, nullptr);
  guard->SetEnabled(true);
  // Enabling takes effect for queries without a step. At y = 1 the line crosses the capsule's
  // straight part, whose near side is at x = -6 - 0.4 = -6.4, so 3.6 from the start at -10.
  ASSERT_TRUE(Physics::LineCast({-10, 1, 0}, {0, 1, 0}, hit, LayerMask::GetMask("Enemy")));
  EXPECT_NEAR(hit.distance, 3.6f, 1e-5f);
}

TEST_F(PhysicsSceneTest, ACloneOfARagdollJoinsItsOwnParts) {
  Start(R"({"objects": [{"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})");
  std::string error;
  SceneObject* ragdoll = runner->engine().assets().Prefab("prefabs/ragdoll.json", error);
  ASSERT_NE(ragdoll, nullptr) << error;
  for (float x : {0.0f, 5.0f}) {
    SceneObject& copy = Instantiate(*ragdoll, Vector3(x, 0.1f, 0), Quaternion::Euler(0, 90, 0));
    auto* joint = copy.transform().Find("Leg")->sceneObject().GetComponent<ConeTwistJoint>();
    ASSERT_NE(joint, nullptr);
    // The prefab names the torso by path, and each clone's joint must point at the torso of that
    // same clone, not at the prefab's or the other clone's.
    EXPECT_EQ(joint->connectedBody().Get(), copy.transform().Find("Torso")->sceneObject().GetComponent<RigidBody>());
    EXPECT_EQ(joint->swingSpan1(), 30);
    // An impulse of 50 on a mass of 5 gives the torso 10 units per second along z, so the leg
    // keeps up only if the joint pulls it.
    joint->connectedBody()->AddForce({0, 0, 50}, ForceMode::Impulse);
  }
  runner->StepSeconds(3);
  PhysicsWorld& world = PhysicsWorld::Of(runner->engine());
  // One joint and two bodies for each clone; the prefab they were copied from adds none.
  EXPECT_EQ(world.jointCount(), 2);
  EXPECT_EQ(world.bodyCount(), 4);
  // Root 0 is the floor, so the clones are roots 1 and 2, in the order they were made.
  for (Transform* root : {&runner->engine().activeScene()->rootObjects()[1]->transform(),
                          &runner->engine().activeScene()->rootObjects()[2]->transform()}) {
    Transform& leg = *root->Find("Leg");
    Transform& torso = *root->Find("Torso");
    // The top of the leg and the bottom of the torso, each taken from its own local space, must
    // still coincide after the throw and the fall.
    EXPECT_LT(Vector3::Distance(leg.TransformPoint({0, 0.3f, 0}), torso.TransformPoint({0, -0.5f, 0})), 0.05f);
    EXPECT_GT(torso.position().y, 0.1f);
  }
}

TEST_F(PhysicsSceneTest, BadFieldsAreRefusedOrReported) {
  // Set up before the level loads, so that errors logged during the load are caught.
  LogCapture capture;
  Start(R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "radius": "big"}]}]})");
  // One bad field refuses the whole scene, so none is loaded.
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_TRUE(capture.HasError("level.json: /objects/0/components/0/radius: expected a number"));
  // The field is spliced into a RigidBody's JSON, and the error is the tail that follows the
  // component's path in the logged message.
  struct Bad {
    const char* field;
    const char* error;
  };
  // A number in the path is the index of the bad element: the valid entry before it is passed
  // over. Layer 32 is one past the last, and 1024, which is 1 << 10, shows that a ready-made mask
  // is not taken in place of a list.
  for (const Bad& bad : {Bad{R"("constraints": "FreezeRotation")", "/constraints: expected an array of constraint names"},
                         Bad{R"("constraints": ["FreezeRotation", "FreezeSideways"])",
                             "/constraints/1: expected a constraint name"},
                         Bad{R"("excludeLayers": [10, 32])", "/excludeLayers/1: expected a layer number from 0 to 31"},
                         Bad{R"("excludeLayers": ["Wall"])", "/excludeLayers/0: expected a layer number"},
                         Bad{R"("excludeLayers": 1024)", "/excludeLayers: expected an array of layer numbers"}}) {
    // Cleared on every pass, so that an error from an earlier case cannot satisfy this one.
    capture.Clear();
    assets.Write("level.json", std::string(R"({"objects": [{"name": "Body", "components": [{"type": "RigidBody", )") +
                                   bad.field + "}]}]}");
    // The build list still points to level.json, so loading scene 0 again picks up the text just
    // written.
    SceneManager::LoadScene(0);
    runner->Step();
    EXPECT_EQ(SceneManager::sceneCount(), 0) << bad.field;
    EXPECT_TRUE(capture.HasError(std::string("level.json: /objects/0/components/0") + bad.error)) << bad.field;
  }

  // Values of the right type but out of range load, and are reported when they take effect.
  capture.Clear();
  assets.Write("level.json", R"({"objects": [{"name": "Odd", "components": [
    {"type": "CapsuleCollider", "direction": 5}, {"type": "RigidBody", "mass": -1}]}]})");
  SceneManager::LoadScene(0);
  runner->Step();
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  // Both reports come from one load: the bad direction does not keep the bad mass from being
  // reported.
  EXPECT_TRUE(capture.HasError("CapsuleCollider on 'Odd': direction must be 0 (X), 1 (Y) or 2 (Z)"));
  EXPECT_TRUE(capture.HasError("RigidBody on 'Odd': mass must be a positive number"));
}

}  // namespace
