#pragma once

#include <string>
#include <vector>

#include "platform/navigation/NavBox.h"

namespace Platform {

// What a navigation mesh is built from: boxes whose upward faces can be walked on, and obstacles,
// none of whose faces can (an agent never ends up on top of a wall or a crate).
struct NavGeometry {
  std::vector<NavBox> floors;
  std::vector<NavBox> obstacles;
  // The level's baked mesh (tools/bake-navigation), used in place of a build when it was baked
  // from exactly these boxes and settings; empty: always built.
  std::string bakedFile = {};
};

}  // namespace Platform
