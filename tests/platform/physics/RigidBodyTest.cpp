#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

class RigidBodyTest : public PhysicsTesting::PhysicsFixture {
 protected:
  RigidBody& Crate(const std::string& name, const Vector3& position, float size = 0.5f) {
    BoxCollider& box = Box(name, position, {size, size, size});
    return box.sceneObject().AddComponent<RigidBody>();
  }
};

TEST_F(RigidBodyTest, AnImpulsedBodySettlesToRestOnTheFloor) {
  Floor();
  RigidBody& crate = Crate("Crate", {0, 0.25f, 0});
  crate.SetMass(2);
  crate.AddForce({6, 4, 2}, ForceMode::Impulse);
  EXPECT_NEAR(Vector3::Distance(crate.velocity(), {3, 2, 1}), 0, 1e-5f) << "an impulse changes velocity at once";
  runner.StepSeconds(0.2f);
  EXPECT_GT(crate.transform().position().x, 0.3f);
  runner.StepSeconds(6);
  EXPECT_LT(crate.velocity().Magnitude(), 1e-3f);
  EXPECT_TRUE(crate.IsSleeping());
  Vector3 rest = crate.transform().position();
  EXPECT_NEAR(rest.y, 0.25f, 0.02f) << "resting on the floor, not in it";
  EXPECT_GT(rest.x, 0.5f);
  // Its collider went along: a line cast finds it where it lies.
  RaycastHit hit;
  ASSERT_TRUE(world.LineCast(rest + Vector3(0, 3, 0), rest - Vector3(0, 3, 0), hit));
  EXPECT_EQ(NameOf(hit), "Crate");
  EXPECT_NEAR(hit.point.y, 0.5f, 0.03f);
}

TEST_F(RigidBodyTest, GravityDragKinematicAndTeleports) {
  RigidBody& floating = Crate("Floating", {0, 5, 0});
  floating.SetUseGravity(false);
  floating.SetVelocity({1, 0, 0});
  RigidBody& damped = Crate("Damped", {0, 5, 5});
  damped.SetUseGravity(false);
  damped.SetDrag(1);
  damped.SetVelocity({1, 0, 0});
  RigidBody& falling = Crate("Falling", {0, 50, -5});
  runner.StepSeconds(1);
  EXPECT_NEAR(floating.transform().position().x, 1, 0.03f);
  EXPECT_NEAR(floating.transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(damped.velocity().x, std::exp(-1.0f), 0.03f) << "drag takes e^-drag of the speed each second";
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.3f);

  // Placed by code: the body goes there and keeps falling at the speed it had.
  float speed = falling.velocity().y;
  falling.transform().SetPosition({3, 20, -5});
  double before = engine.time().fixedTime;
  runner.StepSeconds(0.1f);
  float t = static_cast<float>(engine.time().fixedTime - before);
  EXPECT_NEAR(falling.transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(falling.transform().position().y, 20 + speed * t - 9.81f * t * t / 2, 0.03f);
  EXPECT_NEAR(falling.velocity().y, speed - 9.81f * t, 0.01f);

  // A kinematic body follows its transform and pushes simulated ones aside.
  Floor();
  RigidBody& block = Crate("Block", {0, 0.25f, 10});
  RigidBody& pusher = Crate("Pusher", {-2, 0.3f, 10}, 0.6f);
  pusher.SetIsKinematic(true);
  for (int i = 0; i < 120; ++i) {
    pusher.transform().Translate({2.0f / 60, 0, 0});
    runner.Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 2, 1e-3f);
  EXPECT_NEAR(pusher.transform().position().y, 0.3f, 1e-5f) << "gravity does not move a kinematic body";
  EXPECT_GT(block.transform().position().x, 1.5f);
}

TEST_F(RigidBodyTest, ABodysSolidFollowsItsScaleAndItsColliders) {
  Floor();
  RigidBody& crate = Crate("Crate", {0, 2, 0});
  runner.StepSeconds(0.3f);
  crate.transform().SetLocalScale({2, 2, 2});
  runner.StepSeconds(3);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "a 1-unit crate now";
  // Lifted, it grows a plinth below, which joins the body; a trigger does not.
  crate.transform().SetPosition({0, 3, 0});
  crate.transform().SetRotation(Quaternion::Identity());
  auto& plinth = crate.sceneObject().AddComponent<BoxCollider>();
  plinth.SetCenter({0, -0.5f, 0});
  plinth.SetSize({1, 0.25f, 1});
  auto& zone = crate.sceneObject().AddComponent<SphereCollider>();
  zone.SetRadius(3);
  zone.SetIsTrigger(true);
  EXPECT_EQ(plinth.attachedRigidBody(), &crate);
  EXPECT_EQ(zone.attachedRigidBody(), nullptr);
  runner.StepSeconds(3);
  EXPECT_NEAR(crate.transform().position().y, 1.25f, 0.02f) << "standing on its plinth";
}

TEST_F(RigidBodyTest, APushBeforeTheBodyEntersTheWorldIsKept) {
  SceneObject& object = Place("Piece", {0, 1, 0});
  object.SetActive(false);
  object.AddComponent<BoxCollider>();
  RigidBody& body = object.AddComponent<RigidBody>();
  body.SetMass(2);
  body.SetUseGravity(false);
  body.AddForce({0, 0, 2}, ForceMode::Impulse);
  EXPECT_FALSE(body.inWorld());
  object.SetActive(true);
  ASSERT_TRUE(body.inWorld());
  EXPECT_NEAR(body.velocity().z, 1, 1e-5f);
  runner.StepSeconds(0.5f);
  EXPECT_NEAR(object.transform().position().z, 0.5f, 0.03f);
  object.SetActive(false);
  EXPECT_NEAR(body.velocity().z, 1, 1e-5f) << "the velocity outlives a spell out of the world";
}

// A limb hung from a torso by each kind of joint, thrown and left to fall: the joint holds the two
// anchor points together through the fall and the landing.
TEST_F(RigidBodyTest, RagdollJointsHoldTheirBodiesTogether) {
  Floor();
  for (int kind = 0; kind < 2; ++kind) {
    float x = kind * 6.0f;
    CapsuleCollider& torso = Capsule("Torso", {x, 2, 0}, 0.2f, 1);
    RigidBody& torsoBody = torso.sceneObject().AddComponent<RigidBody>();
    torsoBody.SetMass(5);
    CapsuleCollider& leg = Capsule("Leg", {x, 1.2f, 0}, 0.15f, 0.6f);
    leg.sceneObject().AddComponent<RigidBody>();
    Joint* joint;
    if (kind == 0) {
      auto& cone = leg.sceneObject().AddComponent<ConeTwistJoint>();
      cone.SetSpans(40, 40, 20);
      joint = &cone;
    } else {
      auto& hinge = leg.sceneObject().AddComponent<HingeJoint>();
      hinge.SetLimits(true, -80, 10);
      joint = &hinge;
    }
    joint->SetConnectedBody(&torsoBody);
    joint->SetAnchor({0, 0.3f, 0});  // the top of the leg, the bottom of the torso
    EXPECT_FALSE(joint->connected()) << "a joint takes hold at the next fixed step";
    runner.Step();
    runner.Step();
    ASSERT_TRUE(joint->connected());

    torsoBody.AddForce({40, 10, 15}, ForceMode::Impulse);
    for (int second = 0; second < 4; ++second) {
      runner.StepSeconds(1);
      Vector3 legTop = leg.transform().TransformPoint({0, 0.3f, 0});
      Vector3 torsoBottom = torso.transform().TransformPoint({0, -0.5f, 0});
      EXPECT_LT(Vector3::Distance(legTop, torsoBottom), 0.05f) << "kind " << kind << ", second " << second;
    }
    EXPECT_GT(torso.transform().position().y, 0.15f) << "above the floor";
    EXPECT_GT(leg.transform().position().y, 0.1f);
    EXPECT_GT(torso.transform().position().x, x + 1) << "the push carried it";

    // The torso goes; the joint lets go and the leg carries on alone.
    Destroy(torso.sceneObject());
    runner.Step();
    EXPECT_FALSE(joint->connected());
    runner.StepSeconds(0.5f);
    EXPECT_EQ(world.jointCount(), 0);
    Destroy(leg.sceneObject());
    runner.Step();
  }
  EXPECT_EQ(world.bodyCount(), 0);
}

// The same pile of thrown crates, twice in fresh engines: the same places to the last bit.
TEST(RigidBodyDeterminismTest, ARunRepeatsExactly) {
  auto run = [] {
    HeadlessRunner runner;
    Scene& scene = runner.engine().CreateEmptyScene("Pile");
    SceneObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Transform*> crates;
    for (int i = 0; i < 12; ++i) {
      SceneObject& crate = scene.CreateObject("Crate");
      crate.transform().SetPosition({static_cast<float>(i % 3) * 0.4f, 0.5f + static_cast<float>(i) * 0.6f, 0});
      crate.transform().SetEulerAngles({0, static_cast<float>(i) * 17, 0});
      crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
      crate.AddComponent<RigidBody>().AddForce({static_cast<float>(i) - 6, 2, 1}, ForceMode::Impulse);
      crates.push_back(&crate.transform());
    }
    runner.StepSeconds(3);
    std::vector<Vector3> places;
    for (Transform* crate : crates) places.push_back(crate->position());
    return places;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
