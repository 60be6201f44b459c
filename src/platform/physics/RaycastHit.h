#pragma once

#include "platform/math/Vector3.h"

namespace Platform {

class Collider;

// Where a line cast met a shape. `collider` stays valid until the end of the frame at least
// (destruction is deferred to then).
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  // From the start of the line, in world units.
  float distance = 0;
};

}  // namespace Platform
