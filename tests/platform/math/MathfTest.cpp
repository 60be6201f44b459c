/*
 * Pins down the numeric contract of Mathf's scalar and angle helpers: tolerances, wrapping,
 * clamping and what happens on degenerate ranges. Most checks are tables or single calls with
 * literal answers; the angle test adds a sweep that checks properties of the result instead of
 * fixed values. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "platform/math/Mathf.h"

namespace {

using Platform::Mathf;

TEST(MathfApproximately, RelativeWithTinyAbsoluteFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The cases bracket a relative tolerance near 1e-6: around 1 a gap of 1e-6 passes and 3e-6
  // fails, and around 1e6 a gap of 1 passes and 2 fails.
  const Case cases[] = {
      {0.0f, 0.0f, true},
      {0.0f, -0.0f, true},
      {1.0f, 1.0f + 1e-6f, true},
      {1.0f, 1.0f + 3e-6f, false},
      {1e6f, 1e6f + 1.0f, true},  // the tolerance scales with magnitude
      {1e6f, 1e6f + 2.0f, false},
      {-5.0f, 5.0f, false},
      {0.0f, 8.0f * FLT_MIN, true},  // floor near zero: inclusive
      {0.0f, 9.0f * FLT_MIN, false},
      {0.0f, 1e-30f, false},  // tiny but far above the floor is not "zero"
      {1e-30f, 1.1e-30f, false},
      {1e-30f, 1.0000005e-30f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
  }
}

TEST(MathfAngles, DeltaAngleIsShortestTurn) {
  struct Case {
    float current, target, expected;
  };
  // A half turn comes out as +180 in either direction, so 0 to -180 gives 180. Just past it the
  // sign flips: 0 to 181 is 181 - 360 = -179.
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {180, 0, 180},   {0, -180, 180},
      {0, 181, -179}, {720, 10, 10},  {-370, 350, 0}, {90, -90, 180}, {45, 44, -1},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.expected)
        << c.current << " -> " << c.target;
  }
  // Everywhere: in (-180, 180] and actually reaching the target.
  for (float current = -720.0f; current <= 720.0f; current += 37.5f) {
    for (float target = -720.0f; target <= 720.0f; target += 22.5f) {
      const float delta = Mathf::DeltaAngle(current, target);
      EXPECT_GT(delta, -180.0f);
      EXPECT_LE(delta, 180.0f);
      // std::remainder rounds to the nearest multiple of 360, so landing a hair below a full turn
      // reads as about 0 and not as about 360.
      EXPECT_NEAR(std::remainder(current + delta - target, 360.0f), 0.0f, 1e-3f)
          << current << " -> " << target;
    }
  }
}

TEST(MathfAngles, RepeatLerpAndMoveTowardsWrapTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30.0f, 360.0f), 330.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  const float nearlyZero = Mathf::Repeat(-1e-7f, 360.0f);  // rounds up to the length itself
  EXPECT_GE(nearlyZero, 0.0f);
  EXPECT_LE(nearlyZero, 360.0f);

  // The result is not wrapped: the short turn from 350 to 10 is +20, and half of it gives 350 + 10
  // = 360.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f);  // t clamps

  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // With the target in reach the answer is the target as given, 10, and not the equivalent 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(MathfScalar, EdgeCases) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);

  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // A descending range works too: (5 - 4) / (2 - 4) = -0.5, which clamps to 0.
  EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // empty range, no division by zero

  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);  // no overshoot
  // A negative step moves away from the target.
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, -0.5f), -0.5f);

  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);

  EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
  EXPECT_LT(Mathf::SmoothStep(10.0f, 20.0f, 0.25f), 12.5f);  // eases in, unlike Lerp
  EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 2.0f), 20.0f);
}

}  // namespace
