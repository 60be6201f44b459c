#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextAnchor.h"

namespace Platform {

class Font;

// Text in the world (the lift's "next floor" label): lines of glyphs in the object's local XY
// plane, read from its -Z side like a sprite, `characterSize` world units to the em and placed
// by `anchor` around the object's origin. The glyphs come from the UI's font atlas baked at
// `fontSize` pixels (the default font when `font` is empty). Unlit, drawn with the transparent
// surfaces.
class TextMesh final : public Renderer {
 public:
  std::string text;
  float fontSize = 64.0f;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Color color = Color::White();
  std::shared_ptr<Font> font;

  static void Fields(FieldList<TextMesh>& f) {
    f("text", &TextMesh::text)("fontSize", &TextMesh::fontSize)("characterSize", &TextMesh::characterSize)(
        "lineSpacing", &TextMesh::lineSpacing)("anchor", &TextMesh::anchor)("color", &TextMesh::color);
  }
};

}  // namespace Platform
