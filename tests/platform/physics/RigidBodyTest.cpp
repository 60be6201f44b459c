#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// A ledge walked about by code while no body could meet it, on a layer no query asks about, lags
// behind in the queries' trees and in Bullet alike; a crate dropped later must still land on it
// where it is, and one dropped where it was must fall through to the floor.
TEST_F(RigidBodyTest, ABodyLandsOnALedgeMovedWhileNothingCouldMeetIt) {
  constexpr int kLedges = 12;
  Floor();
  BoxCollider& ledge = Box("Ledge", {0, 1, 0}, {2, 0.2f, 2}, 0, kLedges);
  for (int step = 1; step <= 30; ++step) {
    ledge.transform().SetPosition({0.2f * static_cast<float>(step), 1, 0});
    runner.Step();
  }
  RigidBody& onLedge = Crate("On ledge", {6, 2, 0});
  RigidBody& offLedge = Crate("Off ledge", {0, 2, 0});
  runner.StepSeconds(2);
  EXPECT_NEAR(onLedge.transform().position().y, 1.1f + 0.25f, 0.03f) << "resting on the ledge where it went";
  EXPECT_NEAR(offLedge.transform().position().y, 0.25f, 0.03f) << "on the floor, where the ledge no longer is";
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

// A frozen axis takes no speed, whichever way it comes: set, pushed, from gravity, or carried in
// from before the body entered the world.
TEST_F(RigidBodyTest, FrozenAxesTakeNoSpeed) {
  struct Case {
    const char* push;
    void (*apply)(RigidBody&);
    bool keptOutOfTheWorld;
  };
  const Case cases[] = {
      {"velocity", [](RigidBody& b) { b.SetVelocity({1, 2, 3}); }, true},
      {"impulse", [](RigidBody& b) { b.AddForce({1, 2, 3}, ForceMode::Impulse); }, true},
      {"velocity change", [](RigidBody& b) { b.AddForce({1, 2, 3}, ForceMode::VelocityChange); }, true},
      {"force", [](RigidBody& b) { b.AddForce({50, 100, 150}, ForceMode::Force); }, false},
  };
  float z = 0;
  for (const Case& c : cases) {
    for (bool before : {true, false}) {
      if (before && !c.keptOutOfTheWorld) continue;
      SceneObject& object = Place(c.push, {0, 5, z += 3});
      object.SetActive(!before);
      object.AddComponent<BoxCollider>();
      RigidBody& body = object.AddComponent<RigidBody>();
      body.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezePositionZ);
      c.apply(body);
      body.SetAngularVelocity({0, 0, 4});
      object.SetActive(true);
      runner.StepSeconds(0.5f);
      const Vector3 at = object.transform().position();
      EXPECT_GT(at.x, 0.1f) << c.push << " moves it along the free axis";
      EXPECT_EQ(at.y, 5) << c.push << ": neither the push nor gravity moves it on a frozen axis";
      EXPECT_EQ(at.z, z) << c.push;
      EXPECT_EQ(body.velocity().y, 0) << c.push;
      EXPECT_EQ(body.velocity().z, 0) << c.push;
      EXPECT_NE(body.angularVelocity().z, 0) << c.push << ": turning stays free";
    }
  }
  // Freezing a moving body stops it on those axes at once.
  RigidBody& falling = Crate("Falling", {20, 50, 0});
  falling.SetVelocity({0, -3, 1});
  falling.SetAngularVelocity({2, 0, 0});
  falling.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
  EXPECT_EQ(falling.velocity(), Vector3(0, 0, 1));
  EXPECT_EQ(falling.angularVelocity(), Vector3(0, 0, 0));
}

// Excluded layers keep a body and their colliders apart, static or simulated, from the first
// contact or from the moment the mask changes; line casts still meet them all.
TEST_F(RigidBodyTest, ABodyPassesThroughTheLayersItExcludes) {
  const int ground = 13;
  Box("Floor", {0, -0.1f, 0}, {40, 0.2f, 40}, 0, ground);
  CapsuleCollider& capsule = Capsule("Walker", {0, 0, 0}, 0.35f, 1.8f);
  capsule.SetCenter({0, 0.8f, 0});  // reaching below the floor's top
  RigidBody& walker = capsule.sceneObject().AddComponent<RigidBody>();
  walker.SetUseGravity(false);
  walker.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
  walker.SetExcludeLayers(1 << ground);
  RigidBody& sinking = Crate("Sinking", {5, 1, 0});
  sinking.SetExcludeLayers(1 << ground);
  RigidBody& resting = Crate("Resting", {-5, 1, 0});
  // A crate of the excluded layer, dropped on the walker, lands on the floor inside him.
  BoxCollider& box = Box("Dropped", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 0, ground);
  box.sceneObject().AddComponent<RigidBody>();

  runner.StepSeconds(1.5f);
  EXPECT_EQ(capsule.transform().position(), Vector3(0, 0, 0)) << "nothing touches him: not the floor, not the crate";
  EXPECT_LT(sinking.transform().position().y, -2);
  EXPECT_NEAR(resting.transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.02f) << "the crate still rests on its own layer's floor";
  RaycastHit hit;
  ASSERT_TRUE(world.LineCast({5, 3, 0}, {5, -1, 0}, hit));
  EXPECT_EQ(NameOf(hit), "Floor");

  resting.SetExcludeLayers(1 << ground);
  runner.StepSeconds(1);
  EXPECT_LT(resting.transform().position().y, -1) << "a resting body lets go of the floor once it excludes it";
}

// A character's body, as a player walks: a capsule off the floor's gravity, frozen upright and at
// its height, placed by code each frame at walking speed. Walls set it back beside them at every
// fixed step; it slides along them, never passes a thin one, never turns, and stands still where
// it was stopped once the code stops moving it.
TEST_F(RigidBodyTest, ACharacterPlacedByCodeIsHeldOutsideWallsAndSlidesAlongThem) {
  Box("Floor", {0, -0.1f, 0}, {40, 0.2f, 40});
  Box("East wall", {3.3f, 1, 0}, {0.6f, 2, 20});    // its face at x = 3
  Box("North wall", {0, 1, 3.3f}, {20, 2, 0.6f});   // its face at z = 3
  const float radius = 0.35f;
  const float stop = 3 - radius;
  for (float speed : {1.0f, 5.5f, 12.0f}) {
    CapsuleCollider& capsule = Capsule("Walker", {2, 0, -6}, radius, 1.8f, 30);
    capsule.SetCenter({0, 0.8f, 0});  // reaching a little below the floor's top, as the player's does
    RigidBody& body = capsule.sceneObject().AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
    Transform& walker = capsule.transform();
    const Quaternion upright = walker.rotation();
    float walked = 0;
    // Walks about `distance` along `direction`, a frame at a time; the deepest step into a wall.
    auto walk = [&](Vector3 direction, float distance) {
      float deepest = 0;
      const int frames = static_cast<int>(distance / speed * 60);
      walked = static_cast<float>(frames) * speed / 60;
      for (int frame = 0; frame < frames; ++frame) {
        walker.SetPosition(walker.position() + direction * (speed / 60));
        runner.Step();
        const Vector3 at = walker.position();
        deepest = std::max({deepest, at.x - stop, at.z - stop});
      }
      return deepest;
    };
    const float along = 0.7071068f;

    // Into the east wall at 45 degrees: stopped at it, sliding north along it at the speed's share.
    walk({along, 0, along}, 2);
    const float z0 = walker.position().z;
    float deepest = walk({along, 0, along}, 2);
    EXPECT_NEAR(walker.position().x, stop, 0.02f * speed) << speed;
    EXPECT_NEAR(walker.position().z - z0, walked * along, 0.01f) << speed << ": slides along the wall";
    // Into the corner, until well past where the walls stop it.
    deepest = std::max(deepest, walk({along, 0, along}, 10));
    EXPECT_LT(deepest, 0.6f * radius) << speed << ": never deep in a wall";

    const Vector3 pressed = walker.position();
    runner.StepSeconds(0.2f);
    const Vector3 released = walker.position();
    EXPECT_NEAR(released.x, stop, 0.01f) << speed << ": set back beside the walls";
    EXPECT_NEAR(released.z, stop, 0.01f) << speed;
    EXPECT_LE(Vector3::Distance(released, pressed), deepest * 1.5f + 1e-3f) << speed << ": not thrown out";
    runner.StepSeconds(2);
    EXPECT_LT(Vector3::Distance(walker.position(), released), 1e-3f) << speed << ": no drift";
    EXPECT_EQ(body.velocity(), Vector3(0, 0, 0)) << speed;
    EXPECT_EQ(walker.position().y, 0) << speed << ": at its height throughout";
    EXPECT_EQ(walker.rotation(), upright) << speed << ": never turned";

    Destroy(capsule.sceneObject());
    runner.Step();
  }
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

// A step leaves the Bullet boxes of still colliders as they are; Bullet must not be able to tell. A
// pile of crates falls among walls onto a floor while a wall slides across as a door, one is added
// and one switched off, and the last crates to settle are pushed again: every body must be, bit for
// bit, where steps that work out every box put it.
TEST(StillBoxesTest, BodiesMoveAsWhenBulletWorksOutEveryBox) {
  auto run = [](bool keep) {
    PhysicsWorld::SetKeepStillBoxes(keep);
    HeadlessRunner runner;
    Scene& scene = runner.engine().CreateEmptyScene("Physics");
    auto box = [&](const Vector3& at, const Vector3& size, float yaw) -> BoxCollider& {
      SceneObject& object = scene.CreateObject("Box");
      object.transform().SetPosition(at);
      object.transform().SetEulerAngles({0, yaw, 0});
      BoxCollider& collider = object.AddComponent<BoxCollider>();
      collider.SetSize(size);
      return collider;
    };
    box({0, -0.5f, 0}, {30, 1, 30}, 0);
    for (int i = 0; i < 12; ++i)
      box({-6 + static_cast<float>(i), 1, static_cast<float>(i % 3) - 1}, {0.3f, 2, 1.5f}, 15.0f * static_cast<float>(i));
    BoxCollider& door = box({0, 1, 3}, {4, 2, 0.3f}, 0);
    std::vector<RigidBody*> crates;
    for (int i = 0; i < 16; ++i) {
      BoxCollider& crate = box({-4 + 0.55f * static_cast<float>(i), 2.5f + 0.6f * static_cast<float>(i % 4),
                                static_cast<float>(i % 5) * 0.4f - 0.8f},
                               {0.5f, 0.5f, 0.5f}, 7.0f * static_cast<float>(i));
      crates.push_back(&crate.sceneObject().AddComponent<RigidBody>());
      crates.back()->AddForce({static_cast<float>(i % 3) - 1, 0, 1.5f}, ForceMode::Impulse);
    }
    std::vector<float> trace;
    for (int frame = 0; frame < 400; ++frame) {
      if (frame < 120) door.transform().SetPosition({-2 + 0.03f * static_cast<float>(frame), 1, 3});
      if (frame == 60) box({1, 1, -2}, {2, 2, 0.3f}, 30);
      if (frame == 90) door.SetEnabled(false);
      if (frame == 250)
        for (RigidBody* crate : crates) crate->AddForce({0.5f, 2, -0.5f}, ForceMode::Impulse);
      runner.Step();
      for (RigidBody* crate : crates) {
        const Vector3 at = crate->transform().position();
        const Quaternion turn = crate->transform().rotation();
        trace.insert(trace.end(), {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w});
      }
    }
    PhysicsWorld::SetKeepStillBoxes(true);
    return trace;
  };
  const std::vector<float> kept = run(true), worked = run(false);
  ASSERT_EQ(kept.size(), worked.size());
  EXPECT_EQ(std::memcmp(kept.data(), worked.data(), kept.size() * sizeof(float)), 0);
  EXPECT_NE(kept[7 * 16 * 10 + 1], kept[7 * 16 * 300 + 1]) << "the crates fell";
}

}  // namespace
