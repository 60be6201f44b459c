#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

// Layers (0-31) are named by the build list; a mask has bit n set for layer n. Masks are ints, as
// game code stores them, and every bit pattern is a valid mask.
struct LayerMask {
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = -1;
  // What queries see unless told otherwise: every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // The layer of that name in the current engine's build list, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names that are not layers add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }

  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
  }
};

}  // namespace Platform
