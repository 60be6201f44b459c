#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/physics/ColliderShape.h"

#include "PhysicsFixture.h"

using namespace Platform;

namespace {

class OverlapBoxTest : public PhysicsTesting::PhysicsFixture {};

// The exact tests keep the axes of the rotations they last met: answers must not depend on the
// order the solids are tested in, however many turned solids take turns.
TEST(ColliderShapeTest, AnswersDoNotDependOnTheOrderTurnedSolidsAreTestedIn) {
  std::vector<ColliderShape> boxes;
  for (float yaw : {0.0f, 17.0f, 45.0f, 71.5f, 90.0f, 133.0f})
    boxes.push_back(ColliderShape::Box({0, 0, 0}, Quaternion::Euler(0, yaw, 0), {2, 0.5f, 0.3f}));
  const ColliderShape probe = ColliderShape::Box({1.2f, 0, 1.2f}, Quaternion::Euler(0, 30, 0), {0.4f, 0.4f, 0.4f});
  struct Answer {
    bool overlaps, hit;
    float fraction;
    Vector3 normal;
  };
  auto ask = [&](const ColliderShape& box) {
    Answer answer{probe.Overlaps(box), false, 0, {}};
    answer.hit = box.IntersectSegment({-3, 0, 1}, {6, 0, -1.5f}, answer.fraction, answer.normal);
    return answer;
  };
  // Each alone on a thread of its own, whose kept axes start empty: worked out afresh.
  std::vector<Answer> alone(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) std::thread([&, i] { alone[i] = ask(boxes[i]); }).join();
  // Round and round, then backwards: every answer as it was alone, bit for bit.
  for (int round = 0; round < 3; ++round)
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const std::size_t i = round == 2 ? boxes.size() - 1 - k : k;
      const Answer again = ask(boxes[i]);
      EXPECT_EQ(again.overlaps, alone[i].overlaps) << i;
      ASSERT_EQ(again.hit, alone[i].hit) << i;
      EXPECT_EQ(again.fraction, alone[i].fraction) << i;
      EXPECT_TRUE(again.normal == alone[i].normal) << i;
    }
  int overlapping = 0, hits = 0;
  for (const Answer& answer : alone) overlapping += answer.overlaps, hits += answer.hit;
  EXPECT_GT(overlapping, 0);
  EXPECT_LT(overlapping, static_cast<int>(boxes.size())) << "the turns must matter to the probe";
  EXPECT_GT(hits, 0);
}

TEST_F(OverlapBoxTest, AnOrientedBoxMeetsWhatItsSolidReachesNotItsBounds) {
  Sphere("Ball", {2, 0, 0}, 0.5f);
  // A long thin box along x reaches the ball; turned 90 degrees it does not; at 45 degrees its
  // bounds cover the ball but the box itself passes beside it.
  Vector3 half(2, 0.1f, 0.1f);
  EXPECT_TRUE(world.OverlapBox({0, 0, 0}, half, Quaternion::Identity()));
  EXPECT_FALSE(world.OverlapBox({0, 0, 0}, half, Quaternion::Euler(0, 90, 0)));
  EXPECT_FALSE(world.OverlapBox({0.5f, 0, 0.5f}, half, Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(world.OverlapBox({1.6f, 0, 0.5f}, half, Quaternion::Euler(0, 45, 0)));

  // Box against box: two diamonds whose bounds overlap but whose faces stay apart.
  Box("Crate", {0, 0, 5}, {1, 1, 1}, 45);
  Vector3 cube(0.5f, 0.5f, 0.5f);
  EXPECT_FALSE(world.OverlapBox({1.3f, 0, 6.3f}, cube, Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(world.OverlapBox({0.6f, 0, 5.6f}, cube, Quaternion::Euler(0, 45, 0)));
  // Touching counts.
  Box("Block", {10, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(world.OverlapBox({11, 0, 0}, cube, Quaternion::Identity()));
  EXPECT_FALSE(world.OverlapBox({11.001f, 0, 0}, cube, Quaternion::Identity()));
}

TEST_F(OverlapBoxTest, TheVisionConesFlatBoxAgainstACapsuleAtAnyHeading) {
  // The cone's quick test: a box of no thickness in the plane of the enemy's eyes.
  Capsule("Player", {0, 0.9f, 0}, 0.4f, 1.8f, 0, 8);
  Vector3 half(2.5f, 0, 2.25f);
  for (float yaw : {0.0f, 30.0f, 90.0f, 147.0f, 260.0f}) {
    Quaternion heading = Quaternion::Euler(0, yaw, 0);
    Vector3 eyes(0, 1, 0);
    // The box lies ahead of the enemy standing 3 units behind the player, so it covers him.
    Vector3 enemy = -(heading * Vector3::Forward()) * 3 + eyes;
    Vector3 boxCenter = enemy + heading * Vector3(0, 0, 2.25f);
    EXPECT_TRUE(world.OverlapBox(boxCenter, half, heading, 1 << 8)) << yaw;
    EXPECT_FALSE(world.OverlapBox(boxCenter, half, heading, ~(1 << 8))) << "mask, " << yaw;
    // Turned away, it does not.
    Quaternion away = Quaternion::Euler(0, yaw + 180, 0);
    EXPECT_FALSE(world.OverlapBox(enemy + away * Vector3(0, 0, 2.25f), half, away, 1 << 8)) << yaw;
    // Above the capsule's top (1.8) nothing is met.
    EXPECT_FALSE(world.OverlapBox(boxCenter + Vector3(0, 0.85f, 0), half, heading, 1 << 8)) << yaw;
  }
}

TEST_F(OverlapBoxTest, SeesTriggersAndMovedObjects) {
  SphereCollider& volume = Sphere("Volume", {0, 0, 0}, 1);
  volume.SetIsTrigger(true);
  EXPECT_TRUE(world.OverlapBox({1.5f, 0, 0}, {0.6f, 0.6f, 0.6f}));
  volume.transform().SetPosition({5, 0, 0});
  EXPECT_FALSE(world.OverlapBox({1.5f, 0, 0}, {0.6f, 0.6f, 0.6f}));
  volume.SetRadius(4);
  EXPECT_TRUE(world.OverlapBox({1.5f, 0, 0}, {0.6f, 0.6f, 0.6f})) << "a new radius applies at once";
}

}  // namespace
