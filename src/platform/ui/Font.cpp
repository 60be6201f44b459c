/*
 * Loads a TrueType font and hands out its glyph atlases, one per fixed size, made when a text
 * first needs that size. AtlasFor picks the size, then tries the baked file through ReadBaked and
 * falls back to rasterising with Bake; with glyph images off it uses MeasureOnly, which yields the
 * same metrics without pixels. WriteBakedAtlases produces the file that OpenBaked later checks, so
 * the writer and the reader must agree on the structs and constants here. The three ways of
 * filling an atlas use one slot order and one y-up glyph box. The default path, the image switch
 * and the baked folder are shared by all fonts.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

// Private copies, so another part of the program may use stb_truetype without clashing symbols.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/base/Log.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

// Baked sizes in pixels per em. Text drawn larger than the last one is scaled up from it.
constexpr float kAtlasSizes[] = {12, 16, 24, 32, 48, 64, 96, 128};
// Also the length of _atlases, _measured and _baked, so bucket i means kAtlasSizes[i] in all
// three.
constexpr int kAtlasCount = static_cast<int>(sizeof(kAtlasSizes) / sizeof(kAtlasSizes[0]));
// Bounds both sides of a sheet: Bake gives up beyond it, and OpenBaked refuses a larger atlas.
constexpr int kMaxAtlasSide = 2048;
constexpr int kPadding = 2;  // texels between glyphs, so linear filtering never reaches a neighbour

// The two ranges lie back to back in a glyph list: slots 0 to 94 are ASCII, 95 to 190 Latin-1.
constexpr uint32_t kAsciiFirst = 32, kAsciiCount = 95;    // ' ' to '~'
constexpr uint32_t kLatinFirst = 160, kLatinCount = 96;   // U+00A0 to U+00FF

std::string gDefaultPath = Font::kDefaultPath;
bool gGlyphImages = true;
std::string gBakedFolder;

// The baked atlases file: a header, a table of atlases, every atlas's glyphs, then every atlas's
// coverage (one byte a texel, rows bottom first as the texture keeps them). Numbers in the
// machine's own byte order, which the order mark tells. It is keyed by the font's bytes and by
// everything that shapes an atlas here, so a file from another font or another layout is refused.
constexpr char kBakedMagic[8] = {'Q', 'C', 'F', 'O', 'N', 'T', 'A', '1'};
// A machine of the opposite byte order reads this as 0x04030201, so the file is refused before its
// other numbers are used.
constexpr uint32_t kBakedOrder = 0x01020304;
// Raise it whenever the layout or meaning of the baked structs changes; the header's other checks
// would not notice such a change.
constexpr uint32_t kBakedVersion = 1;
constexpr std::size_t kGlyphCount = kAsciiCount + kLatinCount;

// Written and read as raw memory. The fields are ordered so that no gaps arise between them: 8 + 4
// + 4 + 8 + 8 + 4 * 4 = 48 bytes. A gap would put undefined bytes in the file, and the same font
// could then give different files.
struct BakedHeader {
  char magic[8];
  uint32_t order;
  uint32_t version;
  uint64_t fontBytes;
  uint64_t fontHash;
  uint32_t atlasCount;
  uint32_t glyphCount;
  uint32_t padding;
  uint32_t maxSide;
};

// FNV-1a, eight bytes at a time: the key of the font's bytes and the check of each coverage.
uint64_t HashBytes(const unsigned char* bytes, std::size_t size) {
  uint64_t hash = 14695981039346656037ull;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Copied rather than read through a cast pointer, since the bytes need not be aligned for a
    // uint64_t.
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  // The last 0 to 7 bytes go in singly: 13 bytes are one word and then five steps.
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}
uint64_t HashBytes(const std::vector<unsigned char>& bytes) { return HashBytes(bytes.data(), bytes.size()); }

// Copies the value's own bytes, so T must be a plain struct or number without pointers.
template <typename T>
void Append(std::vector<char>& out, const T& value) {
  const char* from = reinterpret_cast<const char*>(&value);
  out.insert(out.end(), from, from + sizeof(T));
}

// The glyph list index of a code point, or -1 outside both ranges. 'A' (65) gives 65 - 32 = 33,
// U+00E9 (233) gives 95 + 233 - 160 = 168, and 127 gives -1.
int SlotOf(uint32_t codepoint) {
  if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount) return static_cast<int>(codepoint - kAsciiFirst);
  if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount)
    return static_cast<int>(kAsciiCount + codepoint - kLatinFirst);
  return -1;
}

}  // namespace

// Needs a filled glyph list. '?' is code point 63, slot 31, so the fallback itself is always
// found.
const FontGlyph& FontAtlas::Find(uint32_t codepoint) const {
  int slot = SlotOf(codepoint);
  if (slot < 0) slot = SlotOf('?');
  return glyphs[static_cast<std::size_t>(slot)];
}

// The file's atlas table entries and glyphs (named: Font::BakedAtlas holds them).
namespace BakedFontFile {

// 32 bytes as laid out; `reserved` fills the place where the compiler would otherwise leave a gap
// before the 64-bit fields. The offset counts from the start of the file, and the hash covers the
// width * height coverage bytes found there.
struct BakedEntry {
  float pixelSize;
  int32_t width;
  int32_t height;
  uint32_t reserved;
  uint64_t coverageOffset;
  uint64_t coverageHash;
};

// Made of four-byte fields alone, 44 bytes without gaps. `visible` is a number rather than a bool
// so that a value other than 0 or 1 can be read and refused.
struct BakedGlyph {
  float uv[4];
  float box[4];
  float advance;
  int32_t index;
  uint32_t visible;
};

}  // namespace BakedFontFile

using BakedFontFile::BakedEntry;
using BakedFontFile::BakedGlyph;

// What stays in memory of one atlas in the file. The coverage is left on disk until ReadBaked
// wants that size.
struct Font::BakedAtlas {
  BakedEntry entry;
  std::vector<BakedGlyph> glyphs;
};

// Defined here because stbtt_fontinfo is only declared in the header, and unique_ptr needs the
// full type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": the font file cannot be opened";
    return nullptr;
  }
  // In one read: the file is most of a megabyte, and the start waits for it.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0);
  // An empty file gives an empty vector, which FromData refuses.
  std::vector<unsigned char> data(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    error = path + ": the font file cannot be read";
    return nullptr;
  }
  return FromData(std::move(data), path, error);
}

// The bytes move into the font before stb_truetype sees them: stbtt_InitFont keeps a pointer to
// them, so _data must not change or move while _info is in use.
std::shared_ptr<Font> Font::FromData(std::vector<unsigned char> data, std::string name, std::string& error) {
  std::shared_ptr<Font> font(new Font());
  font->_name = std::move(name);
  font->_data = std::move(data);
  font->_info = std::make_unique<stbtt_fontinfo>();
  // Font 0 of the file, which for a plain font file is the font itself. Empty data has no first
  // byte to look at and takes the same -1 as unknown data.
  const int offset = font->_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(font->_info.get(), font->_data.data(), offset)) {
    error = font->_name + ": not a TrueType font";
    return nullptr;
  }
  // Multiplying font units by this and by a text size gives pixels. With 2048 units per em it is
  // 1/2048, so an ascent of 1536 at size 32 is 24 pixels.
  font->_emScale = stbtt_ScaleForMappingEmToPixels(font->_info.get(), 1.0f);
  stbtt_GetFontVMetrics(font->_info.get(), &font->_ascent, &font->_descent, &font->_lineGap);
  font->_atlases.resize(kAtlasCount);
  font->_measured.resize(kAtlasCount);
  return font;
}

// The outcome is remembered with its path, even a failure, so the disk is tried again only once
// SetDefaultPath has named a different file. Texts already holding the earlier font keep it alive
// through their own pointer.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static std::string triedPath;
  static bool tried = false;
  if (tried && triedPath == gDefaultPath) return font;
  tried = true;
  triedPath = gDefaultPath;
  std::string error;
  font = Load(gDefaultPath, error);
  // Reported once per path: a missing font leaves every text blank, and a line per text and frame
  // would bury the log.
  if (!font) Log::Error(error + " (texts are drawn without glyphs)");
  return font;
}

void Font::SetDefaultPath(std::string path) { gDefaultPath = std::move(path); }

// A size of 20 takes bucket 2 (24 px), and 200 finds none large enough and keeps bucket 7 (128
// px). The returned reference stays good for the font's life: atlases sit behind unique_ptr and a
// filled bucket is not replaced.
const FontAtlas& Font::AtlasFor(float pixelSize) {
  int bucket = kAtlasCount - 1;
  for (int i = 0; i < kAtlasCount; ++i) {
    if (kAtlasSizes[i] >= pixelSize) {
      bucket = i;
      break;
    }
  }
  // Once baked, an atlas serves either way.
  auto& atlas = _atlases[static_cast<std::size_t>(bucket)];
  // Measured atlases live apart from the baked ones, so turning glyph images on later still bakes
  // this bucket instead of reusing the white texel.
  if (!atlas && !gGlyphImages) {
    auto& measured = _measured[static_cast<std::size_t>(bucket)];
    if (!measured) {
      measured = std::make_unique<FontAtlas>();
      MeasureOnly(*measured, kAtlasSizes[bucket]);
    }
    return *measured;
  }
  if (!atlas) {
    atlas = std::make_unique<FontAtlas>();
    std::string error;
    // The atlas is stored even when both ways fail, so the work and the error are not repeated for
    // later texts. Bake then leaves glyphs that are not visible and a one-texel texture, which
    // callers can still use.
    if (!ReadBaked(*atlas, bucket) && !Bake(*atlas, kAtlasSizes[bucket], error)) Log::Error(error);
  }
  return *atlas;
}

void Font::SetGlyphImages(bool wanted) { gGlyphImages = wanted; }

void Font::SetBakedFolder(std::string folder) { gBakedFolder = std::move(folder); }

// Bakes each size afresh, whatever AtlasFor holds and whatever the glyph image switch says. The
// data goes out in file order: header, table, glyphs, coverages.
bool Font::WriteBakedAtlases(const std::string& path, std::string& error) {
  std::vector<FontAtlas> atlases(kAtlasCount);
  for (int i = 0; i < kAtlasCount; ++i)
    if (!Bake(atlases[static_cast<std::size_t>(i)], kAtlasSizes[i], error)) return false;
  std::vector<char> out;
  const BakedHeader header{{}, kBakedOrder, kBakedVersion, _data.size(), HashBytes(_data), kAtlasCount,
                           kGlyphCount, kPadding, kMaxAtlasSide};
  BakedHeader marked = header;
  std::memcpy(marked.magic, kBakedMagic, sizeof kBakedMagic);
  Append(out, marked);
  // Where the first coverage begins, after the header, the table and the glyphs. With these
  // structs that is 48 + 8 * (32 + 191 * 44) = 67536. Each atlas then moves it on by its own
  // coverage.
  uint64_t offset = sizeof(BakedHeader) + kAtlasCount * (sizeof(BakedEntry) + kGlyphCount * sizeof(BakedGlyph));
  std::vector<std::vector<unsigned char>> coverages;
  for (const FontAtlas& atlas : atlases) {
    const std::vector<uint8_t>& pixels = atlas.texture->pixels();
    std::vector<unsigned char>& coverage = coverages.emplace_back();
    // Takes bytes 3, 7, 11 and so on: the alpha. The colour is white throughout, so ReadBaked can
    // restore it, and the file needs a quarter of the texture's bytes.
    for (std::size_t texel = 3; texel < pixels.size(); texel += 4) coverage.push_back(pixels[texel]);
    const BakedEntry entry{atlas.pixelSize, atlas.texture->width(), atlas.texture->height(), 0, offset, HashBytes(coverage)};
    Append(out, entry);
    offset += coverage.size();
  }
  for (const FontAtlas& atlas : atlases) {
    for (const FontGlyph& g : atlas.glyphs) {
      const BakedGlyph glyph{{g.uv.x, g.uv.y, g.uv.width, g.uv.height},
                             {g.box.x, g.box.y, g.box.width, g.box.height},
                             g.advance,
                             g.index,
                             g.visible ? 1u : 0u};
      Append(out, glyph);
    }
  }
  for (const std::vector<unsigned char>& coverage : coverages) out.insert(out.end(), coverage.begin(), coverage.end());
  // Written under another name and then renamed, so a failed write never leaves a half file at
  // `path`. The inner block closes the stream before the rename.
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
      error = temporary + ": cannot be written";
      return false;
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) {
    error = path + ": cannot be written (" + renamed.message() + ")";
    return false;
  }
  return true;
}

// Sets `path` before the first check, as the caller's warning names it. _baked is assigned only
// after all checks pass, so a refused file leaves nothing of itself behind.
bool Font::OpenBaked(std::string& path, std::string& fault) {
  path = (std::filesystem::path(gBakedFolder) / std::filesystem::path(_name).filename()).string() + ".atlases";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    fault = "cannot be opened";
    return false;
  }
  file.seekg(0, std::ios::end);
  const auto size = static_cast<uint64_t>(file.tellg());
  file.seekg(0);
  BakedHeader header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.magic, kBakedMagic, sizeof kBakedMagic) != 0) {
    fault = "not a baked font atlases file";
    return false;
  }
  // Comes after the magic, whose bytes read alike in either byte order, and before the numbers
  // that depend on it.
  if (header.order != kBakedOrder || header.version != kBakedVersion) {
    fault = "written by another version of the game (format " + std::to_string(header.version) + ")";
    return false;
  }
  // The sizes are compared first, so the whole font is hashed only when they agree.
  if (header.fontBytes != _data.size() || header.fontHash != HashBytes(_data)) {
    fault = "baked from another font file than " + _name;
    return false;
  }
  // These settle how many records follow and how slots map to characters; with other values the
  // reads below would take the wrong bytes.
  if (header.atlasCount != kAtlasCount || header.glyphCount != kGlyphCount || header.padding != kPadding ||
      header.maxSide != kMaxAtlasSide) {
    fault = "baked with other atlas sizes or glyphs than the game uses";
    return false;
  }
  std::vector<BakedAtlas> baked(kAtlasCount);
  for (int i = 0; i < kAtlasCount; ++i) {
    BakedEntry& entry = baked[static_cast<std::size_t>(i)].entry;
    if (!file.read(reinterpret_cast<char*>(&entry), sizeof entry)) {
      fault = "cut short in its table of atlases";
      return false;
    }
    // Tested before the product below, since a negative side cast to uint64_t would become huge.
    // It also limits the texture ReadBaked creates to 2048 * 2048 texels.
    const bool sized = entry.width > 0 && entry.height > 0 && entry.width <= kMaxAtlasSide && entry.height <= kMaxAtlasSide;
    if (entry.pixelSize != kAtlasSizes[i] || !sized ||
        entry.coverageOffset + static_cast<uint64_t>(entry.width) * static_cast<uint64_t>(entry.height) > size) {
      fault = "atlas " + std::to_string(i) + " has a wrong size or lies outside the file";
      return false;
    }
  }
  for (int i = 0; i < kAtlasCount; ++i) {
    std::vector<BakedGlyph>& glyphs = baked[static_cast<std::size_t>(i)].glyphs;
    glyphs.resize(kGlyphCount);
    if (!file.read(reinterpret_cast<char*>(glyphs.data()), static_cast<std::streamsize>(kGlyphCount * sizeof(BakedGlyph)))) {
      fault = "cut short in the glyphs of atlas " + std::to_string(i);
      return false;
    }
    for (const BakedGlyph& glyph : glyphs) {
      // `finite` covers the visible flag too. One infinite or NaN advance would spread to the
      // position of the glyphs after it.
      bool finite = std::isfinite(glyph.advance) && glyph.visible <= 1;
      for (int k = 0; k < 4; ++k) finite = finite && std::isfinite(glyph.uv[k]) && std::isfinite(glyph.box[k]);
      if (!finite) {
        fault = "a glyph of atlas " + std::to_string(i) + " is not a number";
        return false;
      }
    }
  }
  _baked = std::move(baked);
  return true;
}

// Leaves `atlas` untouched when it returns false, so AtlasFor can pass the same one to Bake.
bool Font::ReadBaked(FontAtlas& atlas, int bucket) {
  if (gBakedFolder.empty()) return false;
  std::string fault;
  if (!_bakedOpened) {
    // Set before the attempt, so a refused file is neither opened nor reported again. The empty
    // folder returns earlier without setting it, which lets a folder named later still be used.
    _bakedOpened = true;
    if (!OpenBaked(_bakedPath, fault)) {
      _baked.clear();
      Log::Warning(_bakedPath + ": " + fault + "; the font's atlases are baked at run time");
      return false;
    }
  }
  if (_baked.empty()) return false;
  const BakedAtlas& baked = _baked[static_cast<std::size_t>(bucket)];
  const int width = baked.entry.width, height = baked.entry.height;
  const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto texture = std::make_shared<Texture>(width, height, _name + " " + std::to_string(static_cast<int>(baked.entry.pixelSize)) + "px");
  // The coverage is read into the last quarter of the texels and spread forward in place: texel
  // i's four bytes end at or before coverage byte i, which has been read by then.
  uint8_t* to = texture->data();
  const uint8_t* coverage = to + texels * 3;
  std::ifstream file(_bakedPath, std::ios::binary);
  // Only this atlas's coverage is read; the table already holds its place.
  file.seekg(static_cast<std::streamoff>(baked.entry.coverageOffset));
  const bool read = file && file.read(reinterpret_cast<char*>(to + texels * 3), static_cast<std::streamsize>(texels));
  // The checksum must come before the spreading, which overwrites the coverage. A mismatch drops
  // the whole file for the sizes not yet loaded, while atlases already handed out stay.
  if (!read || HashBytes(coverage, texels) != baked.entry.coverageHash) {
    Log::Warning(_bakedPath + ": atlas " + std::to_string(bucket) + (read ? " does not match its checksum" : " cannot be read") +
                 "; the font's atlases are baked at run time");
    _baked.clear();
    return false;
  }
  atlas.pixelSize = baked.entry.pixelSize;
  // Must run forward. With 4 texels the coverage is bytes 12 to 15: texel 0 writes 0 to 3, texel 2
  // writes 8 to 11, and texel 3 reads byte 15 before writing 12 to 15. Running backward, texel 3
  // would destroy the coverage of texels 0 to 2.
  for (std::size_t texel = 0; texel < texels; ++texel) {
    const uint8_t alpha = coverage[texel];
    to[texel * 4 + 0] = 255;
    to[texel * 4 + 1] = 255;
    to[texel * 4 + 2] = 255;
    to[texel * 4 + 3] = alpha;
  }
  texture->MarkChanged();
  atlas.texture = std::move(texture);
  atlas.glyphs.resize(kGlyphCount);
  for (std::size_t slot = 0; slot < kGlyphCount; ++slot) {
    const BakedGlyph& from = baked.glyphs[slot];
    FontGlyph& glyph = atlas.glyphs[slot];
    glyph.uv = Rect(from.uv[0], from.uv[1], from.uv[2], from.uv[3]);
    glyph.box = Rect(from.box[0], from.box[1], from.box[2], from.box[3]);
    glyph.advance = from.advance;
    glyph.index = from.index;
    glyph.visible = from.visible != 0;
  }
  ++_bakedRead;
  return true;
}

// What Bake's packer works out for each glyph (one sample a texel, so a glyph's box is its bitmap
// box), without packing or rasterising.
void Font::MeasureOnly(FontAtlas& atlas, float pixelSize) {
  // One texel shared by the measured atlases of all fonts, made on first use.
  static const std::shared_ptr<Texture> white = [] {
    auto texture = std::make_shared<Texture>(1, 1, "font metrics");
    uint8_t* pixel = texture->data();
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
    texture->MarkChanged();
    return texture;
  }();
  atlas.pixelSize = pixelSize;
  atlas.texture = white;
  atlas.glyphs.assign(kAsciiCount + kLatinCount, FontGlyph{});
  // The same em-based scale Bake asks for, so text measured here breaks and aligns as it does with
  // the baked atlas.
  const float scale = stbtt_ScaleForMappingEmToPixels(_info.get(), pixelSize);
  for (std::size_t slot = 0; slot < atlas.glyphs.size(); ++slot) {
    const uint32_t codepoint = slot < kAsciiCount ? kAsciiFirst + static_cast<uint32_t>(slot)
                                                  : kLatinFirst + static_cast<uint32_t>(slot - kAsciiCount);
    FontGlyph& glyph = atlas.glyphs[slot];
    glyph.index = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(_info.get(), glyph.index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(_info.get(), glyph.index, scale, scale, &x0, &y0, &x1, &y1);
    glyph.advance = scale * static_cast<float>(advance);
    // A space has an advance but an empty box, so it moves the pen without being drawn.
    glyph.visible = x1 > x0 && y1 > y0;
    // stb_truetype counts y downward from the baseline and the box counts upward, so the ends swap
    // as they change sign: y0 = -10, y1 = 2 become -2 to 10.
    glyph.box = Rect::MinMax(static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(x1),
                             static_cast<float>(-y0));
  }
}

// Takes glyph indices, as FontGlyph::index holds, not code points. The font's units become pixels
// through _emScale.
float Font::Kerning(int left, int right, float size) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(_info.get(), left, right)) * _emScale * size;
}

bool Font::Bake(FontAtlas& atlas, float pixelSize, std::string& error) {
  atlas.pixelSize = pixelSize;
  atlas.glyphs.assign(kAsciiCount + kLatinCount, FontGlyph{});
  std::vector<stbtt_packedchar> packed(kAsciiCount + kLatinCount);
  stbtt_pack_range ranges[2] = {};
  // STBTT_POINT_SIZE makes the packer read the size as pixels per em; a plain number would mean
  // the height from ascent to descent, and the glyphs would no longer match MeasureOnly or
  // Kerning.
  ranges[0].font_size = STBTT_POINT_SIZE(pixelSize);
  ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kAsciiFirst);
  ranges[0].num_chars = static_cast<int>(kAsciiCount);
  ranges[0].chardata_for_range = packed.data();
  ranges[1].font_size = STBTT_POINT_SIZE(pixelSize);
  ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kLatinFirst);
  ranges[1].num_chars = static_cast<int>(kLatinCount);
  // The second range writes after the first, so `packed` has the same slot order as atlas.glyphs.
  ranges[1].chardata_for_range = packed.data() + kAsciiCount;

  // The smallest square-ish power-of-two sheet the glyphs fit on.
  std::vector<unsigned char> coverage;
  int width = 128, height = 128;
  // Tries 128x128, 256x128, 256x256, 512x256 and so on up to 2048x2048. Each try starts on a
  // cleared sheet, since a failed one may have drawn part of the glyphs.
  for (;;) {
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_pack_context pack;
    bool fitted = false;
    if (stbtt_PackBegin(&pack, coverage.data(), width, height, 0, kPadding, nullptr)) {
      fitted = stbtt_PackFontRanges(&pack, _data.data(), 0, ranges, 2) != 0;
      stbtt_PackEnd(&pack);
    }
    if (fitted) break;
    if (width == kMaxAtlasSide && height == kMaxAtlasSide) {
      error = _name + ": the glyphs at " + std::to_string(static_cast<int>(pixelSize)) + " px do not fit an atlas";
      // Callers still get a texture, and the glyphs keep their defaults, so nothing is drawn for
      // them.
      atlas.texture = std::make_shared<Texture>(1, 1, "font atlas");
      return false;
    }
    if (height < width)
      height *= 2;
    else
      width *= 2;
  }

  // Texture rows count from the bottom; the packer's from the top.
  auto texture = std::make_shared<Texture>(width, height, _name + " " + std::to_string(static_cast<int>(pixelSize)) + "px");
  uint8_t* pixels = texture->data();
  for (int y = 0; y < height; ++y) {
    // Row 0 of a 128-row texture comes from the packer's row 127.
    const unsigned char* from = &coverage[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width)];
    uint8_t* to = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      to[x * 4 + 0] = 255;
      to[x * 4 + 1] = 255;
      to[x * 4 + 2] = 255;
      to[x * 4 + 3] = from[x];
    }
  }
  texture->MarkChanged();
  atlas.texture = texture;

  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (std::size_t slot = 0; slot < packed.size(); ++slot) {
    const stbtt_packedchar& c = packed[slot];
    const uint32_t codepoint = slot < kAsciiCount ? kAsciiFirst + static_cast<uint32_t>(slot)
                                                  : kLatinFirst + static_cast<uint32_t>(slot - kAsciiCount);
    FontGlyph& glyph = atlas.glyphs[slot];
    glyph.index = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    glyph.advance = c.xadvance;
    glyph.visible = c.x1 > c.x0 && c.y1 > c.y0;
    // The packer's offsets also run downward from the baseline, hence the same swap as in
    // MeasureOnly.
    glyph.box = Rect::MinMax(c.xoff, -c.yoff2, c.xoff2, -c.yoff);
    // The rows were flipped above, so v is too: a glyph in the packer's rows 0 to 32 of 128 spans
    // v from 0.75 to 1.
    glyph.uv = Rect::MinMax(static_cast<float>(c.x0) / w, 1.0f - static_cast<float>(c.y1) / h,
                            static_cast<float>(c.x1) / w, 1.0f - static_cast<float>(c.y0) / h);
  }
  return true;
}

}  // namespace Platform
