#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiChanges.h"

namespace Platform {

class Font;
struct FontAtlas;

// A label: UTF-8 text in the object's rectangle, in a font (DejaVu Sans Bold unless given another),
// `fontSize` canvas units to the em, aligned by `alignment`, wrapped at spaces to the rectangle's
// width unless `wrap` is off. Lines that do not fit run over the rectangle rather than vanish.
// Code points beyond Latin-1 show as '?'.
class Text final : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string value) { UiChanges::SetLook(_text, std::move(value)); }
  float fontSize() const { return _fontSize; }
  void SetFontSize(float value) { UiChanges::SetLook(_fontSize, value); }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor value) { UiChanges::SetLook(_alignment, value); }
  // A multiple of the font's own line height.
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float value) { UiChanges::SetLook(_lineSpacing, value); }
  bool wrap() const { return _wrap; }
  void SetWrap(bool value) { UiChanges::SetLook(_wrap, value); }
  // nullptr means the default font.
  const std::shared_ptr<Font>& font() const { return _font; }
  void SetFont(std::shared_ptr<Font> value) { UiChanges::SetLook(_font, std::move(value)); }

  // The number of lines the text took at its last layout (after wrapping).
  int lineCount() const { return static_cast<int>(_lines.size()); }
  // The width of its widest line then, in canvas units.
  float preferredWidth() const;

  void Populate(const UiDrawContext& context, UiDrawList& out) override;

  static void Fields(FieldList<Text>& f);

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  struct Glyph {
    Rect box;
    Rect uv;
  };

  // Rebuilds the glyph quads when anything they depend on changed since the last time.
  void Layout(Font& font, const FontAtlas& atlas, const Rect& area);

  std::string _text;
  float _fontSize = 32.0f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  float _lineSpacing = 1.0f;
  bool _wrap = true;
  std::shared_ptr<Font> _font;

  // The last layout and what it was made from.
  std::string _laidOutText;
  float _laidOutSize = -1;
  TextAnchor _laidOutAlignment = TextAnchor::UpperLeft;
  float _laidOutSpacing = 0;
  bool _laidOutWrap = false;
  Rect _laidOutArea;
  std::shared_ptr<Font> _laidOutFont;  // held, so the atlas below stays alive and is not mistaken for another
  const FontAtlas* _laidOutAtlas = nullptr;
  std::vector<uint32_t> _codepoints;
  std::vector<Line> _lines;
  std::vector<Glyph> _glyphs;
};

}  // namespace Platform
