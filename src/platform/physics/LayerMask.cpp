/*
 * Translates between layer names and numbers through the current engine's build list, and combines
 * names into a mask.
 */
#include "platform/physics/LayerMask.h"

#include "platform/content/BuildList.h"
#include "platform/scene/Engine.h"

namespace Platform {

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers have empty names, so an empty search would otherwise find the first of those.
  if (name.empty()) return -1;
  const auto& layers = Engine::Current().buildList().layers;
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Engine::Current().buildList().layers[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // Layers 0 and 3 give 1 | 8 = 9; repeated names change nothing.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace Platform
