#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FontAtlas.h"

struct stbtt_fontinfo;

namespace Platform {

// A TrueType font read with stb_truetype. Atlases are baked on first use at a few fixed sizes; a
// text takes the smallest one at least as large as it is drawn (or the largest) and scales it, so
// a resized window needs no new atlas.
class Font {
 public:
  // DejaVu Sans Bold from Debian's fonts-dejavu-core.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  static std::shared_ptr<Font> FromData(std::vector<unsigned char> data, std::string name, std::string& error);
  // The font texts use unless given another: the file at the default path, loaded once. nullptr,
  // reported once in the error log, when it cannot be read.
  static std::shared_ptr<Font> Default();
  // Where Default() reads from (the web build packages the file with its assets).
  static void SetDefaultPath(std::string path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return _name; }
  // Baked on first use.
  const FontAtlas& AtlasFor(float pixelSize);
  // Whether atlases need their pixels (on by default). A renderer that draws nothing turns them
  // off: the glyphs' metrics, which lay text out exactly as the baked atlas would, are then read
  // from the font without rasterising anything, and the atlas texture is a single white texel.
  static void SetGlyphImages(bool wanted);
  // Where atlases baked ahead of time are found (empty: nowhere, the default): a font reads
  // `folder`/<its file name>.atlases, written by WriteBakedAtlases, instead of baking an atlas at
  // first use. A file made from other font bytes, by another version of this format, or broken
  // is refused with its fault in the log, and the atlases are baked at run time as before.
  static void SetBakedFolder(std::string folder);
  // Every atlas size baked and written to `path` (the file's name is what SetBakedFolder looks
  // for: the font file's name with ".atlases"). The same font bytes give the same file.
  bool WriteBakedAtlases(const std::string& path, std::string& error);
  // How many of this font's atlases came from the baked file.
  int bakedAtlasesRead() const { return _bakedRead; }

  // Vertical metrics for an em of `size`: ascent above the baseline, descent below it (negative),
  // and the gap between lines.
  float Ascent(float size) const { return static_cast<float>(_ascent) * _emScale * size; }
  float Descent(float size) const { return static_cast<float>(_descent) * _emScale * size; }
  float LineGap(float size) const { return static_cast<float>(_lineGap) * _emScale * size; }
  // The kerning adjustment between two glyph indices for an em of `size`.
  float Kerning(int left, int right, float size) const;

 private:
  Font() = default;
  struct BakedAtlas;
  bool Bake(FontAtlas& atlas, float pixelSize, std::string& error);
  // The atlas of `bucket` from the baked file; false (the file refused once, with its fault in
  // the log) when there is none to use.
  bool ReadBaked(FontAtlas& atlas, int bucket);
  bool OpenBaked(std::string& path, std::string& fault);
  void MeasureOnly(FontAtlas& atlas, float pixelSize);

  std::string _name;
  std::vector<unsigned char> _data;
  std::unique_ptr<stbtt_fontinfo> _info;
  float _emScale = 0;  // pixels per font unit for an em of one pixel
  int _ascent = 0;
  int _descent = 0;
  int _lineGap = 0;
  std::vector<std::unique_ptr<FontAtlas>> _atlases;  // by bucket, nullptr until baked
  std::vector<std::unique_ptr<FontAtlas>> _measured;  // the same without pixels
  // The baked file, looked at on the first atlas needed: its path and each atlas's place in it.
  bool _bakedOpened = false;
  std::string _bakedPath;
  std::vector<BakedAtlas> _baked;
  int _bakedRead = 0;
};

}  // namespace Platform
