#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

namespace Platform {

// A flat picture: a textured quad in the object's local XY plane, `size` world units across,
// tinted by `color` (footprints fade through its alpha). Unlit, seen from both sides, drawn with
// the transparent surfaces.
class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Texture> sprite;
  Color color = Color::White();
  Vector2 size = {1, 1};
  int sortingOrder = 0;

  static void Fields(FieldList<SpriteRenderer>& f) {
    f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("size", &SpriteRenderer::size)(
        "sortingOrder", &SpriteRenderer::sortingOrder);
  }
};

}  // namespace Platform
