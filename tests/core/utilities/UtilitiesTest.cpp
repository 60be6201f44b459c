/*
 * Checks the math, easing and string helpers against values worked out by hand, with most cases at
 * the ends of a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/utilities/Easing.h"
#include "core/utilities/MathUtil.h"
#include "core/utilities/StringUtil.h"
#include "platform/runner/HeadlessRunner.h"

namespace {

using Utilities::MathUtil;

TEST(MathUtilTest, GetAngleIsTheHeadingOfTheFloorVectorFromEndToStart) {
  struct Case {
    Platform::Vector3 start, end;
    float degrees;
  };
  // Only x and z of start minus end count. The last case gives (-1, -1), which is -135 degrees;
  // the third ignores its heights 5 and -3.
  const std::vector<Case> cases = {
      {{0, 0, 1}, {0, 0, 0}, 90},
      {{-1, 0, 0}, {0, 0, 0}, 180},
      {{1, 5, 0}, {0, -3, 0}, 0},
      {{2, 0, 1}, {3, 0, 2}, -135},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MathUtil::GetAngle(c.start, c.end), c.degrees, 1e-4f);
    EXPECT_NEAR(MathUtil::GetAngle(Platform::Vector2(c.start.x, c.start.z), Platform::Vector2(c.end.x, c.end.z)),
                c.degrees, 1e-4f);
  }
}

TEST(MathUtilTest, RandomStaysWithinItsEnds) {
  Platform::HeadlessRunner runner;
  bool sawMinInt = false, sawMaxInt = false;
  for (int i = 0; i < 2000; ++i) {
    float real = MathUtil::Random(3.0f, 10.0f);
    EXPECT_GE(real, 3.0f);
    // The small margin allows for float rounding at the upper end.
    EXPECT_LE(real, 10.0001f);
    int whole = MathUtil::Random(3, 5);
    EXPECT_GE(whole, 3);
    EXPECT_LE(whole, 5);
    // Both ends belong to the whole-number range. With three possible values, 2000 draws
    // practically cannot miss one.
    sawMinInt |= whole == 3;
    sawMaxInt |= whole == 5;
  }
  EXPECT_TRUE(sawMinInt && sawMaxInt);
}

TEST(MathUtilTest, AddSaturatedHoldsAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Sums that fit must stay exact even for extreme operands: the lowest value plus the highest is
  // -1, not a limit.
  const struct {
    int value, amount, sum;
  } cases[] = {{2, 3, 5}, {-2, -3, -5}, {kMax - 1, 1, kMax}, {kMax, 1, kMax}, {kMax, kMax, kMax},
               {kMin, -1, kMin}, {kMin, kMax, -1}, {kMax, kMin, -1}, {kMax, -1, kMax - 1}};
  for (const auto& c : cases) EXPECT_EQ(MathUtil::AddSaturated(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

TEST(EasingTest, CurvesMeetTheirEnds) {
  using Game::Utils::Easing;
  // Exact on purpose: the plain formula, 1 - 2^-10, would stop just short of 1.
  EXPECT_EQ(Easing::Exponential::Out(1), 1.0f);
  EXPECT_EQ(Easing::Exponential::Out(0), 0.0f);
  EXPECT_NEAR(Easing::Exponential::Out(0.5f), 1 - std::pow(2.0f, -5.0f), 1e-6f);
  EXPECT_FLOAT_EQ(Easing::Quartic::InOut(0.5f), 0.5f);
  // The first half is 8t^4, so 0.25 gives 8/256 = 0.03125, and 0.75 mirrors it as 1 - 0.03125.
  EXPECT_FLOAT_EQ(Easing::Quartic::InOut(0.25f), 0.03125f);
  EXPECT_FLOAT_EQ(Easing::Quartic::InOut(0.75f), 0.96875f);
  EXPECT_FLOAT_EQ(Easing::Quartic::In(0.5f), 0.0625f);
  EXPECT_NEAR(Easing::Sinusoidal::Out(1), 1.0f, 1e-6f);
  EXPECT_NEAR(Easing::Sinusoidal::Out(1.0f / 3), 0.5f, 1e-6f);
}

TEST(StringUtilTest, SplitKeepsEmptyParts) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(Utilities::StringUtil::Split("a,,b", ","), (Parts{"a", "", "b"}));
  EXPECT_EQ(Utilities::StringUtil::Split("abc", ","), (Parts{"abc"}));
  EXPECT_EQ(Utilities::StringUtil::Split(",a,", ","), (Parts{"", "a", ""}));
  // The separator matches only as a whole, so the single colon stays in its part.
  EXPECT_EQ(Utilities::StringUtil::Split("a::b:c", "::"), (Parts{"a", "b:c"}));
}

}  // namespace
