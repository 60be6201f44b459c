#include "core/utilities/MathUtil.h"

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

}  // namespace Utilities
