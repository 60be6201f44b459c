/*
 * Keeps a box as centre and half extents, going through its two corners to grow it.
 */
#pragma once

#include <algorithm>

#include "platform/math/Vector3.h"

namespace Platform {

// An axis-aligned box by centre and half extents.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }

  // Needs low <= high on each axis; 1 and 5 give centre 3, extent 2.
  static Bounds FromMinMax(const Vector3& low, const Vector3& high) {
    return {(low + high) * 0.5f, (high - low) * 0.5f};
  }
  // Points already inside change nothing, so start from a box around the first point.
  void Encapsulate(const Vector3& point) {
    Vector3 low = min(), high = max();
    low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
    high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    *this = FromMinMax(low, high);
  }
};

}  // namespace Platform
