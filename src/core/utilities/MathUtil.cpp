/*
 * Small numeric helpers: headings from atan2, random values from the engine's generator, and a sum
 * that cannot wrap.
 */
#include "core/utilities/MathUtil.h"

#include <limits>

#include <cmath>

#include "platform/time/Time.h"

namespace Utilities {

namespace {
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float MathUtil::GetAngle(const Platform::Vector3& start, const Platform::Vector3& end) {
  return std::atan2(start.z - end.z, start.x - end.x) * kRadToDeg;
}

float MathUtil::GetAngle(const Platform::Vector2& start, const Platform::Vector2& end) {
  return std::atan2(start.y - end.y, start.x - end.x) * kRadToDeg;
}

float MathUtil::Random(float min, float max) { return Platform::Random::Range(min, max + 0.0001f); }

int MathUtil::Random(int min, int max) { return Platform::Random::Range(min, max + 1); }

int MathUtil::AddSaturated(int value, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  // A sum overflows only in the direction of amount's sign, so the maximum plus 1 stays the
  // maximum and the minimum plus -1 the minimum.
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace Utilities
