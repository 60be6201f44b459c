#pragma once

#include <vector>

#include "platform/navigation/NavBox.h"

namespace Platform {

// What a navigation mesh is built from: boxes whose upward faces can be walked on, and obstacles,
// none of whose faces can (an agent never ends up on top of a wall or a crate).
struct NavGeometry {
  std::vector<NavBox> floors;
  std::vector<NavBox> obstacles;
};

}  // namespace Platform
