#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Utilities {

class MathUtil {
 public:
  // The heading in degrees, in [-180, 180], of the floor vector from `end` to `start`: atan2 of the
  // z difference over the x difference (height ignored).
  static float GetAngle(const Platform::Vector3& start, const Platform::Vector3& end);
  // The same on planar vectors, whose y is the floor's z.
  static float GetAngle(const Platform::Vector2& start, const Platform::Vector2& end);
  // Uniform in [min, max + 0.0001], with the engine's generator.
  static float Random(float min, float max);
  // Uniform in [min, max], both ends included.
  static int Random(int min, int max);
  // value + amount, held at the ends of the int range instead of wrapping: stored counts (cash,
  // stages, contracts) pass validation at any value and must not turn negative.
  static int AddSaturated(int value, int amount);
};

}  // namespace Utilities
