/*
 * Turns a UTF-8 string into textured quads: decode to code points, break into lines, then place
 * each glyph along its baseline. Populate picks the font and the atlas for the current pixel
 * scale, lets Layout bring the stored glyph boxes up to date, and emits one quad per box. Layout
 * keeps a copy of its inputs and returns early while none has changed, so unchanged text costs a
 * comparison and the quads.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawContext.h"

namespace Platform {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Malformed sequences decode to U+FFFD (shown as '?') one byte at a time.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    const unsigned char lead = bytes[at];
    int extra = 0;
    uint32_t codepoint = 0;
    if (lead < 0x80) {
      codepoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      codepoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      codepoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      codepoint = lead & 0x07u;
    } else {
      out.push_back(kReplacement);
      ++at;
      continue;
    }
    bool valid = true;
    // Each following byte must exist and have the form 10xxxxxx, and adds six bits: E2 82 AC gives
    // 2, then 0x82, then 0x20AC. On failure only the lead byte is consumed, so E2 41 yields the
    // replacement and then a normal 'A'.
    for (int i = 1; valid && i <= extra; ++i) {
      if (at + static_cast<std::size_t>(i) >= size || (bytes[at + static_cast<std::size_t>(i)] & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      codepoint = (codepoint << 6) | (bytes[at + static_cast<std::size_t>(i)] & 0x3Fu);
    }
    if (!valid) {
      out.push_back(kReplacement);
      ++at;
      continue;
    }
    out.push_back(codepoint);
    at += static_cast<std::size_t>(extra) + 1;
  }
}

}  // namespace

void Text::Fields(FieldList<Text>& f) {
  DeclareGraphicFields(f);
  f("text", &Text::_text)("fontSize", &Text::_fontSize)("alignment", &Text::_alignment);
  f("lineSpacing", &Text::_lineSpacing)("wrap", &Text::_wrap);
}

// Measures the lines left by the last Layout, so the result describes the text as it was last laid
// out.
float Text::preferredWidth() const {
  float widest = 0;
  for (const Line& line : _lines) widest = std::max(widest, line.width);
  return widest;
}

void Text::Populate(const UiDrawContext& context, UiDrawList& out) {
  if (_fontSize <= 0) return;
  const std::shared_ptr<Font>& font = _font ? _font : Font::Default();
  if (!font) return;
  // The atlas is chosen by size in screen pixels, while the layout stays in canvas units. At font
  // size 20 and pixel scale 2 the request is for 40; an atlas of pixel size 40 then gives Layout a
  // scale of 0.5.
  const FontAtlas& atlas = font->AtlasFor(_fontSize * context.pixelScale);
  if (!atlas.texture || atlas.glyphs.empty()) return;
  // Layout compares the atlas but not the font, so clearing the remembered atlas forces a new
  // layout when the font changes.
  if (_laidOutFont != font) {
    _laidOutFont = font;
    _laidOutAtlas = nullptr;
  }
  Layout(*font, atlas, context.rect);
  for (const Glyph& glyph : _glyphs) context.AddRect(out, glyph.box, glyph.uv, atlas.texture.get());
}

void Text::Layout(Font& font, const FontAtlas& atlas, const Rect& area) {
  // Every input that affects the glyph boxes has to appear both in this comparison and in the
  // copies below; one left out would keep stale boxes on screen.
  if (_laidOutAtlas == &atlas && _laidOutSize == _fontSize && _laidOutAlignment == _alignment &&
      _laidOutSpacing == _lineSpacing && _laidOutWrap == _wrap && _laidOutArea == area && _laidOutText == _text)
    return;
  _laidOutAtlas = &atlas;
  _laidOutSize = _fontSize;
  _laidOutAlignment = _alignment;
  _laidOutSpacing = _lineSpacing;
  _laidOutWrap = _wrap;
  _laidOutArea = area;
  _laidOutText = _text;

  DecodeUtf8(_text, _codepoints);
  const float scale = _fontSize / atlas.pixelSize;  // canvas units per atlas pixel
  const std::size_t count = _codepoints.size();
  // Advance of one glyph including kerning with the one before it. A previous index of -1 marks
  // the start of a line, where there is nothing to kern against.
  auto step = [&](std::size_t at, int previous) {
    const FontGlyph& glyph = atlas.Find(_codepoints[at]);
    return glyph.advance * scale + (previous >= 0 ? font.Kerning(previous, glyph.index, _fontSize) : 0.0f);
  };

  // Lines: broken at newlines, and at the last space before a line would grow past the width.
  _lines.clear();
  std::size_t begin = 0;
  float width = 0;
  int previous = -1;
  std::ptrdiff_t lastSpace = -1;
  float widthAtSpace = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t codepoint = _codepoints[i];
    if (codepoint == '\n') {
      _lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      previous = -1;
      lastSpace = -1;
      continue;
    }
    float advance = step(i, previous);
    // A space never starts a wrap, and a word with no earlier space on its line runs past the
    // width unbroken. With advances of 10, no kerning and a width of 70, "aaaa bbbb" breaks at the
    // last b: the first line is 40 wide, without its space.
    if (_wrap && codepoint != ' ' && lastSpace > static_cast<std::ptrdiff_t>(begin) && width + advance > area.width) {
      _lines.push_back({begin, static_cast<std::size_t>(lastSpace), widthAtSpace});
      begin = static_cast<std::size_t>(lastSpace) + 1;
      width = 0;
      previous = -1;
      // The characters already passed since the space move to the new line, so their width is
      // measured again from its start; in that example two b's give 20 before the third is added.
      for (std::size_t j = begin; j < i; ++j) {
        width += step(j, previous);
        previous = atlas.Find(_codepoints[j]).index;
      }
      lastSpace = -1;
      advance = step(i, previous);
    }
    if (codepoint == ' ') {
      lastSpace = static_cast<std::ptrdiff_t>(i);
      widthAtSpace = width;
    }
    width += advance;
    previous = atlas.Find(codepoint).index;
  }
  // The last line is added even when empty, so there is at least one line and the size minus one
  // below cannot wrap around.
  _lines.push_back({begin, count, width});

  const float ascent = font.Ascent(_fontSize);
  const float descent = font.Descent(_fontSize);
  // With ascent 16, descent -4, gap 2 and spacing 1, lines are 22 apart and two of them make a
  // block of 42. Centred in a height of 100, its top is 71 above the lower edge and the baselines
  // are at 55 and 33.
  const float lineHeight = (ascent - descent + font.LineGap(_fontSize)) * _lineSpacing;
  const float blockHeight = (ascent - descent) + lineHeight * static_cast<float>(_lines.size() - 1);
  const float top = area.yMin() + blockHeight + (area.height - blockHeight) * VerticalFraction(_alignment);
  const float alongX = HorizontalFraction(_alignment);

  _glyphs.clear();
  for (std::size_t row = 0; row < _lines.size(); ++row) {
    const Line& line = _lines[row];
    const float baseline = top - ascent - lineHeight * static_cast<float>(row);
    float pen = area.xMin() + (area.width - line.width) * alongX;
    previous = -1;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const FontGlyph& glyph = atlas.Find(_codepoints[i]);
      if (previous >= 0) pen += font.Kerning(previous, glyph.index, _fontSize);
      // Glyphs with nothing to draw get no box but still move the pen and take part in kerning,
      // which keeps this pass in step with the widths measured above.
      if (glyph.visible) {
        _glyphs.push_back({Rect(pen + glyph.box.x * scale, baseline + glyph.box.y * scale, glyph.box.width * scale,
                                glyph.box.height * scale),
                           glyph.uv});
      }
      pen += glyph.advance * scale;
      previous = glyph.index;
    }
  }
}

}  // namespace Platform
