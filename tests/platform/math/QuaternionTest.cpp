/*
 * Fixes the rotation conventions that Quaternion has to keep: the sense of a heading, the order of
 * Euler angles, the range they read back in, and the answers for inputs with no unique solution.
 * Rotations are mostly compared by what they do to the basis vectors, because q and -q are the
 * same rotation and would fail a comparison of components. Exact equality is used where a fallback
 * or a final value must be returned unchanged. The random tests use fixed seeds, and the later
 * tests lean on Yaw, whose meaning the heading test establishes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"

namespace {

using MathTest::Near;
using MathTest::SameAngle;
using MathTest::SameRotation;
using Platform::Mathf;
using Platform::Quaternion;
using Platform::Vector3;

// A turn about the up axis alone, in degrees; positive values turn forward towards right.
Quaternion Yaw(float degrees) { return Quaternion::Euler(0.0f, degrees, 0.0f); }

::testing::AssertionResult InRange(Vector3 euler) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // reported as well.
    if (!(euler[i] >= 0.0f && euler[i] < 360.0f)) {
      return ::testing::AssertionFailure() << ::testing::PrintToString(euler) << " leaves [0, 360)";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(QuaternionHeading, PositiveYawTurnsForwardTowardsRight) {
  struct Case {
    float heading;
    Vector3 facing;
  };
  // Headings outside one turn must wrap: -90 faces the same way as 270, and 450 the same way as
  // 90.
  const Case cases[] = {
      {0, Vector3::Forward()}, {90, Vector3::Right()}, {180, Vector3::Back()},
      {270, Vector3::Left()},  {-90, Vector3::Left()}, {450, Vector3::Right()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Yaw(c.heading) * Vector3::Forward(), c.facing)) << "heading " << c.heading;
    EXPECT_TRUE(Near(Quaternion::AngleAxis(c.heading, Vector3::Up()) * Vector3::Forward(), c.facing))
        << "heading " << c.heading;
  }
  // The angle reads back in [0, 360), so the sign given to Euler is not preserved.
  EXPECT_NEAR(Yaw(-90).EulerAngles().y, 270.0f, 1e-3f);
}

TEST(QuaternionEuler, AppliesRollThenPitchThenYaw) {
  // Each pair differs only in order, so the wrong order lands on the other answer.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down()));
  // Here the yaw comes first and takes forward to right. Right is the pitch axis, so the pitch
  // leaves it there. In the Euler order above, the pitch takes forward to down, which the yaw then
  // leaves alone.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Right()) * Quaternion::AngleAxis(90, Vector3::Up()) *
                       Vector3::Forward(),
                   Vector3::Right()));
  // The roll takes right to up, then the pitch takes up to forward. With the order swapped below,
  // the pitch does nothing to right and the roll ends at up.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Forward()) * Quaternion::AngleAxis(90, Vector3::Right()) *
                       Vector3::Right(),
                   Vector3::Up()));

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(-400.0f, 400.0f);
  for (int i = 0; i < 50; ++i) {
    const float x = angle(rng), y = angle(rng), z = angle(rng);
    // The rightmost factor acts first, so this is roll z, then pitch x, then yaw y.
    const Quaternion composed = Quaternion::AngleAxis(y, Vector3::Up()) *
                                Quaternion::AngleAxis(x, Vector3::Right()) *
                                Quaternion::AngleAxis(z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), composed)) << x << ", " << y << ", " << z;
    // The vector overload must agree exactly, not just within a tolerance.
    EXPECT_EQ(Quaternion::Euler(Vector3(x, y, z)), Quaternion::Euler(x, y, z));
  }
}

TEST(QuaternionEuler, ReadsBackEachAngleInZeroTo360) {
  struct Case {
    Vector3 input, expected;
  };
  // The pitches here stay within 90 degrees of level, so the angles come back as given apart from
  // whole turns: -725 + 720 = -5, which reads as 355. A pitch past the pole would come back as a
  // different, equivalent triple.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 400, 370}, {10, 40, 10}},
      {{-89, 725, -725}, {271, 5, 355}},
      {{85, 180, 180}, {85, 180, 180}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -720, 0}, {0, 0, 0}},
      {{89.9f, 123, 45}, {89.9f, 123, 45}},
      {{-89.9f, 200, -170}, {270.1f, 200, 190}},
      {{-1e-5f, -1e-5f, -1e-5f}, {0, 0, 0}},  // just below 0 must not round up to 360
  };
  for (const Case& c : cases) {
    const Vector3 euler = Quaternion::Euler(c.input).EulerAngles();
    const std::string label = ::testing::PrintToString(c.input);
    EXPECT_TRUE(InRange(euler)) << label;
    // SameAngle works modulo 360, so 359.999 passes for 0. It would also let 360 itself pass,
    // which is why InRange is checked separately.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameAngle(euler[i], c.expected[i], 0.01f)) << label << " axis " << i;
  }
}

TEST(QuaternionEuler, PolesFoldRollIntoYawWithoutNaN) {
  struct Case {
    Vector3 input, expected;
  };
  // At a pitch of 90 or -90, yaw and roll turn about the same axis and just their combination can
  // be recovered, so roll is reported as 0. Looking down, yaw becomes yaw - roll: 30 - 40 = -10,
  // read as 350. Looking up, it becomes yaw + roll: 30 + 40 = 70.
  const Case cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{90, 30, 40}, {90, 350, 0}},  // looking straight down, roll turns the other way to yaw
      {{-90, 30, 40}, {270, 70, 0}},
      {{450, 0, 0}, {90, 0, 0}},
      {{450, 10, 20}, {90, 350, 0}},  // float noise leaves the pitch a hair off the pole
      {{-270, 200, -30}, {90, 230, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 euler = q.EulerAngles();
    const std::string label = ::testing::PrintToString(c.input);
    EXPECT_TRUE(InRange(euler)) << label;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameAngle(euler[i], c.expected[i], 0.01f)) << label << " axis " << i;
    // The angles may differ from the input, but they must still describe the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(euler), q)) << label;
  }
}

TEST(QuaternionEuler, AnyRotationRoundTripsThroughEulerAngles) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_real_distribution<float> nearPole(-0.01f, 0.01f);
  // Odd samples alternate between the two poles: a remainder of 1 picks +90 and a remainder of 3
  // picks -90.
  for (int i = 0; i < 2000; ++i) {
    // Half uniformly random, half within a hundredth of a degree of a pole.
    const Quaternion q = i % 2 == 0 ? Quaternion(unit(rng), unit(rng), unit(rng), unit(rng)).Normalized()
                                    : Quaternion::Euler((i % 4 == 1 ? 90.0f : -90.0f) + nearPole(rng),
                                                        angle(rng), angle(rng));
    const Vector3 euler = q.EulerAngles();
    // ASSERT ends the test at the first bad sample, which keeps one defect from printing up to
    // 2000 failures.
    ASSERT_TRUE(InRange(euler)) << ::testing::PrintToString(q);
    ASSERT_TRUE(SameRotation(Quaternion::Euler(euler), q, 2e-5f)) << ::testing::PrintToString(euler);
  }
}

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpUp) {
  EXPECT_TRUE(SameAngle(Quaternion::LookRotation(Vector3::Right()).EulerAngles().y, 90.0f));
  // The direction need not be unit length. Pointing equally to back and left is a heading of 180 +
  // 45 = 225.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({-3, 0, -3}), Yaw(225)));
  // A zero direction gives nothing to look along and yields the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // With no usable up, the shortest turn from Forward: a plain pitch, or an upright yaw.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()), Yaw(90)));

  struct Case {
    Vector3 forward, up;
  };
  // The last three cases have no usable up: it is parallel to forward, opposite to it, or zero.
  // For them just the direction and the length of the up axis are checked.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},   {{0, -1, 1}, {0, 1, 0}}, {{2, 3, -1}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}},   {{1, 0, 1}, {0, 5, 0}},  {{0, 1, 0}, {0, 1, 0}},
      {{0, -1, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    const Vector3 forward = c.forward.Normalized();
    const std::string label = ::testing::PrintToString(c.forward) + " up " + ::testing::PrintToString(c.up);
    EXPECT_TRUE(Near(q * Vector3::Forward(), forward)) << label;
    const Vector3 up = q * Vector3::Up();
    EXPECT_NEAR(up.Magnitude(), 1.0f, 1e-5f) << label;
    // The up axis must lean towards the requested up whenever that is not along forward.
    const Vector3 wanted = Vector3::ProjectOnPlane(c.up, forward);
    // The part of up along forward cannot be honoured, so it is removed first. For forward (0, -1,
    // 1) and up (0, 1, 0), (0, 0.5, 0.5) remains, and its unit vector is the expected up axis.
    if (wanted.Magnitude() > 1e-3f) {
      EXPECT_TRUE(Near(up, wanted.Normalized())) << label;
    }
  }
}

TEST(QuaternionFromTo, TakesTheShortestTurnAndYawsAboutFace) {
  struct Case {
    Vector3 from, to;
  };
  // The lengths differ in places because just the directions should matter. Three of the pairs are
  // exact opposites, where the cross product is zero and gives no axis to turn about.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}}, {{0, 0, 5}, {3, 0, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}},
      {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 1}, {-1, 0, -1}}, {{0, 0, 1}, {0, 0, 1}},
      {{1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    const std::string label = ::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << label;
    // Shortest: the turn is exactly the angle between them.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f) << label;
  }
  // Opposite vectors can be joined by a half turn about any perpendicular axis. For horizontal
  // ones the turn must be about up, so that an upright object turns round instead of flipping
  // over.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()), Yaw(180)));
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation({1, 0, 1}, {-1, 0, -1}), Yaw(180)));
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Right(), Vector3::Left()), Yaw(180)));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionInterpolation, HalfwayYawAndTheShortWayAcrossNorth) {
  // Slerp and Lerp share a signature, so one loop can run both through a function pointer.
  for (auto blend : {&Quaternion::Slerp, &Quaternion::Lerp}) {
    EXPECT_TRUE(SameAngle(blend(Yaw(0), Yaw(90), 0.5f).EulerAngles().y, 45.0f));
    // Averaging the raw angles would give 180; the short way from 350 to 10 passes through 0.
    EXPECT_TRUE(SameAngle(blend(Yaw(350), Yaw(10), 0.5f).EulerAngles().y, 0.0f));
    // The wider tolerance is for Lerp, which does not turn at constant speed and so misses 5
    // slightly.
    EXPECT_TRUE(SameAngle(blend(Yaw(10), Yaw(350), 0.25f).EulerAngles().y, 5.0f, 0.1f));
    EXPECT_TRUE(SameRotation(blend(Yaw(0), Yaw(90), 1.5f), Yaw(90)));  // t clamps
    EXPECT_TRUE(SameRotation(blend(Yaw(0), Yaw(90), -1.0f), Yaw(0)));
  }
  // Constant angular speed is what separates Slerp from the normalised Lerp.
  EXPECT_TRUE(SameAngle(Quaternion::Slerp(Yaw(0), Yaw(90), 0.25f).EulerAngles().y, 22.5f));
  // Without the clamp the turn carries on past the end: 1.5 * 90 = 135.
  EXPECT_TRUE(SameAngle(Quaternion::SlerpUnclamped(Yaw(0), Yaw(90), 1.5f).EulerAngles().y, 135.0f));
  // Nearly equal rotations take the linear path; it must still be a unit rotation between them.
  const Quaternion close = Quaternion::Slerp(Yaw(30), Yaw(30.01f), 0.5f);
  EXPECT_NEAR(Quaternion::Dot(close, close), 1.0f, 1e-6f);
  EXPECT_TRUE(SameAngle(close.EulerAngles().y, 30.005f));
}

TEST(QuaternionComposition, MultiplyAppliesRightFirstAndInverseUndoes) {
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  const Quaternion yaw = Yaw(90);
  EXPECT_TRUE(SameRotation(yaw * pitch, Quaternion::Euler(90, 90, 0)));
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward())));

  const Quaternion q = Quaternion::Euler(20, -130, 75);
  const Vector3 v(1.5f, -2, 0.25f);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));

  // A scaled quaternion still has a true inverse.
  const Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
  // The inverse has to divide by the squared length. The scaled quaternion has length 3, so its
  // conjugate alone would give w = 9 here instead of 1.
  const Quaternion product = scaled * Quaternion::Inverse(scaled);
  EXPECT_NEAR(product.w, 1.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(product.x) + std::fabs(product.y) + std::fabs(product.z), 0.0f, 1e-6f);

  EXPECT_EQ(Quaternion(), Quaternion::Identity());
  // Zero quaternions and zero axes fall back to the identity instead of dividing by zero.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 7, 0}), yaw));  // axis need not be unit
}

TEST(QuaternionAngle, AngleRotateTowardsAndApproximately) {
  EXPECT_NEAR(Quaternion::Angle(Yaw(10), Yaw(350)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Yaw(0), Yaw(180)), 180.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Yaw(40), Yaw(40.01f)), 0.01f, 2e-4f);  // no acos noise near zero

  const Quaternion q = Quaternion::Euler(15, 60, -5);
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
  // Both signs describe one rotation, so Angle and Approximately treat them as equal, while the
  // operators compare components and do not.
  EXPECT_TRUE(Quaternion::Approximately(q, negated));
  EXPECT_NE(q, negated);
  EXPECT_TRUE(Quaternion::Approximately(Yaw(40), Yaw(40.01f)));
  EXPECT_FALSE(Quaternion::Approximately(Yaw(40), Yaw(41)));

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Yaw(0), Yaw(90), 30), Yaw(30)));
  // A step larger than the 90 degrees left must return the target itself, hence the exact
  // comparison.
  EXPECT_EQ(Quaternion::RotateTowards(Yaw(0), Yaw(90), 120), Yaw(90));  // lands exactly
  // A negative step turns away from the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Yaw(0), Yaw(90), -30), Yaw(-30)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Yaw(350), Yaw(10), 5), Yaw(355)));
}

}  // namespace
