/*
 * Checks the geometry of Vector2 and Vector3: axis conventions, angles, normalising, movement,
 * projection and the two kinds of equality. Inputs are chosen so that the answers are short
 * decimals, which allows exact comparison in many places; Near is used where square roots or
 * divisions leave rounding. Zero vectors run through several of the tests, because lengths and
 * directions derived from them would otherwise divide by zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace {

using MathTest::Near;
using Platform::Vector2;
using Platform::Vector3;

// The small operations stay usable in constant expressions.
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
// The factor 2 is clamped to 1, so the end point comes out.
static_assert(Vector2::Lerp({0, 0}, {2, 4}, 2.0f) == Vector2(2, 4));

TEST(Vector3Axes, CrossAndSignedAngleFollowTheLeftHandedWorld) {
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  // Swapping the operands negates the product.
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());

  // About Up, clockwise from above is positive, the same sense as a heading.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
  // Looking along the opposite axis flips the sign of the same turn.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f);
}

TEST(Vector3Angle, AccurateAtTheExtremesAndSafeForZero) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  // The factor 57.2957795 converts radians to degrees. For an angle of 1e-4 radians the cosine is
  // about 1 - 5e-9, which a float rounds to 1, so an acos would return 0. The case near 180
  // degrees has the same problem at -1.
  const Case cases[] = {
      {{1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * 57.2957795f},  // too small for an acos of the dot
      {{2, 0, 0}, {0, 0, 5}, 90.0f},
      {{1, 0, 0}, {-1, 1e-4f, 0}, 180.0f - 1e-4f * 57.2957795f},
      {{0, 0, 1}, {0, 0, -3}, 180.0f},
      {{0, 0, 0}, {1, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 3e-5f)
        << ::testing::PrintToString(c.from) << " to " << ::testing::PrintToString(c.to);
  }
}

TEST(Vector2Angle, SignedIsCounterClockwiseWithYUp) {
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
  // A half turn has no natural sign; it must come out as +180.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Left()), 180.0f);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 1), Vector2(-3, 3)), 90.0f);
  EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(1, 1e-4f)), 1e-4f * 57.2957795f, 1e-6f);
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
}

TEST(VectorNormalized, ShortVectorsBecomeZero) {
  EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
  // The cut-off lies between this length and the 1e-4 below, which must still normalise.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
  EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}, 1e-6f));
  EXPECT_TRUE(Near(Vector3(0, 1e-4f, 0).Normalized(), Vector3::Up(), 1e-6f));
  // Large input must not overflow: the squared length is 2.5e37, still under the float maximum of
  // about 3.4e38.
  EXPECT_TRUE(Near(Vector3(3e18f, 0, 4e18f).Normalized(), {0.6f, 0, 0.8f}, 1e-6f));

  Vector2 v(0, -5);
  v.Normalize();
  EXPECT_EQ(v, Vector2::Down());
  EXPECT_EQ(Vector2(0, 1e-6f).Normalized(), Vector2::Zero());
}

TEST(VectorMovement, MoveTowardsAndClampMagnitudeNeverOvershoot) {
  const Vector3 start(1, 0, 1);
  const Vector3 goal(1, 0, 5);
  EXPECT_TRUE(Near(Vector3::MoveTowards(start, goal, 1.5f), {1, 0, 2.5f}));
  // The distance is 4, so this step just reaches the goal and must return it exactly.
  EXPECT_EQ(Vector3::MoveTowards(start, goal, 4.0f), goal);
  EXPECT_EQ(Vector3::MoveTowards(start, goal, 100.0f), goal);
  // A negative step backs away from the goal, from z = 1 to z = 0.
  EXPECT_TRUE(Near(Vector3::MoveTowards(start, goal, -1.0f), {1, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards(goal, goal, -1.0f), goal);  // no direction to back away along

  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4}));
  // A length equal to the limit is left unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 5.0f), Vector3(0, 3, 4));

  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10.0f), Vector2(3, 4));
  // The distance is 5, so a step of 2.5 covers half of it.
  const Vector2 step = Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f);
  EXPECT_FLOAT_EQ(step.x, 1.5f);
  EXPECT_FLOAT_EQ(step.y, 2.0f);
  EXPECT_EQ(Vector2::ClampMagnitude({30, 40}, 5.0f), Vector2(3, 4));

  EXPECT_EQ(Vector3::Lerp(start, goal, 2.0f), goal);
  EXPECT_EQ(Vector3::LerpUnclamped(start, goal, 2.0f), Vector3(1, 0, 9));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, -1.0f), Vector2(0, 0));
}

TEST(Vector3Planes, ProjectProjectOnPlaneAndReflect) {
  const Vector3 v(3, -2, 5);
  // The dot product is -8 and the squared length of the normal is 16, so the result is -0.5 * (0,
  // 4, 0) = (0, -2, 0).
  EXPECT_EQ(Vector3::Project(v, {0, 4, 0}), Vector3(0, -2, 0));  // normal need not be unit
  EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 4, 0}), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  // Projecting onto a zero normal gives zero, so there is nothing to take away from v.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);

  const Vector3 diagonal = Vector3(1, 1, 0).Normalized();
  EXPECT_TRUE(Near(Vector3::Project({2, 0, 0}, diagonal), {1, 1, 0}));

  // Reflection flips the part along the normal and keeps the rest, so y changes sign here.
  EXPECT_EQ(Vector3::Reflect({1, -1, 2}, Vector3::Up()), Vector3(1, 1, 2));
  EXPECT_TRUE(Near(Vector3::Reflect({1, 0, 0}, diagonal), {0, -1, 0}));

  EXPECT_EQ(Vector3::Max({1, 5, -3}, {2, 4, -4}), Vector3(2, 5, -3));
  EXPECT_EQ(Vector3::Min({1, 5, -3}, {2, 4, -4}), Vector3(1, 4, -4));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {-1, 0, 2}), Vector3(-1, 0, 6));
}

TEST(VectorEquality, ExactOperatorAndRelativeApproximately) {
  const Vector3 v(1, 2, 3);
  // The next float above 3 is about 2.4e-7 away, enough for the exact operator to tell them apart
  // but inside the relative tolerance.
  const Vector3 oneUlpOff(1, 2, std::nextafter(3.0f, 4.0f));
  EXPECT_NE(v, oneUlpOff);
  EXPECT_TRUE(Vector3::Approximately(v, oneUlpOff));
  EXPECT_FALSE(Vector3::Approximately(v, {1, 2, 3.001f}));
  // The difference sits in x this time, so a comparison that looked at z alone would fail here.
  EXPECT_FALSE(Vector3::Approximately(v, {1.001f, 2, 3}));

  EXPECT_NE(Vector2(1, 2), Vector2(1, std::nextafter(2.0f, 0.0f)));
  EXPECT_TRUE(Vector2::Approximately({1, 2}, {1, std::nextafter(2.0f, 0.0f)}));
  EXPECT_FALSE(Vector2::Approximately({1, 2}, {1.001f, 2}));
}

}  // namespace
