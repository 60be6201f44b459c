#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace Platform {

// How a surface looks: a colour with alpha, an optional texture (multiplied by the colour), lit by
// the scene's light or unlit, opaque or transparent (blended, drawn after the opaque surfaces from
// back to front). Materials are shared between renderers; Renderer::material() gives a renderer
// its own copy to change.
class Material {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Material() = default;
  explicit Material(Color colorValue, bool litValue = true, bool transparentValue = false)
      : color(colorValue), lit(litValue), transparent(transparentValue) {}

  std::string name;
  Color color = Color::White();
  std::shared_ptr<Texture> texture;
  bool lit = true;
  bool transparent = false;
  // Transparent surfaces draw in queue order first, then from back to front; a floor decal can sit
  // under a vision cone whatever the camera distance, so the two never swap and flicker.
  int renderQueue = 0;

  int queue() const { return (transparent ? kTransparentQueue : kOpaqueQueue) + renderQueue; }
};

}  // namespace Platform
