#pragma once

#include <cstdio>
#include <string>

#include "platform/math/Vector3.h"

namespace Game::Enemy {

// Numbers and vectors in node descriptions, written as the configuration writes them.
inline std::string NodeText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

inline std::string NodeText(const Platform::Vector3& value) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(value.x), static_cast<double>(value.y),
                static_cast<double>(value.z));
  return text;
}

}  // namespace Game::Enemy
