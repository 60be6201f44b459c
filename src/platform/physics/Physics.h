#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

// The queries of the current engine's physics world, as game code calls them.
struct Physics {
  static bool LineCast(const Vector3& start, const Vector3& end, int layerMask = LayerMask::kDefaultRaycastLayers);
  static bool LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = LayerMask::kDefaultRaycastLayers);
  static bool OverlapBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::Identity(),
                         int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace Platform
