#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Rect.h"

namespace Platform {

class Texture;

// One glyph of an atlas: where it is in the atlas texture and where it sits against the pen.
struct FontGlyph {
  Rect uv;             // in the atlas texture
  Rect box;            // from the pen on the baseline, y up, in atlas pixels
  float advance = 0;   // atlas pixels
  int index = 0;       // the font's own glyph index, for kerning
  bool visible = false;
};

// A font's glyphs baked at one pixel size into a texture: white, with the coverage in alpha, so a
// text's colour tints it.
struct FontAtlas {
  float pixelSize = 0;
  std::shared_ptr<Texture> texture;
  std::vector<FontGlyph> glyphs;  // printable ASCII, then Latin-1 from U+00A0

  // The glyph of a code point, or that of '?' for one the atlas does not hold.
  const FontGlyph& Find(uint32_t codepoint) const;
};

}  // namespace Platform
