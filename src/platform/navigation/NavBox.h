#pragma once

#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

// An oriented box of level geometry in world space, as the navigation mesh build sees it.
struct NavBox {
  Vector3 center;
  Vector3 halfExtents;
  Quaternion rotation;
  // The object it comes from ("Walls/North"), so a fault in the build names it.
  std::string source = {};
};

}  // namespace Platform
