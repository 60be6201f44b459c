/*
 * Checks that atlases read from a baked file match, bit for bit, those a font bakes at run time,
 * and that a stale or damaged file costs one warning and a run-time bake. The fixture loads a
 * reference font with no folder set, lets it write the file and keeps the bytes; the tests then
 * load fresh fonts on that folder, spoiling the file first where a fault is wanted. The baked
 * folder is one setting shared by all fonts, so it must be cleared before the reference bakes and
 * set again before the tested font reads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

using namespace Platform;

namespace {

// Sizes in each atlas bucket, and one past the largest (scaled up from it).
const float kSizes[] = {9, 16, 20, 30, 40, 60, 90, 128, 300};

// A file that cannot be opened gives an empty vector, since the stream iterators are at their end
// from the start.
std::vector<char> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compares bits and not values: 0.0 and -0.0 differ here, and a NaN equals another with the same
// bits, where == would say the opposite.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bit for bit: what a text draws with (metrics, texture coordinates, texels).
void ExpectSameAtlas(const FontAtlas& got, const FontAtlas& want, float size) {
  SCOPED_TRACE("text size " + std::to_string(size));
  EXPECT_TRUE(SameBits(got.pixelSize, want.pixelSize));
  // The counts must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(got.glyphs.size(), want.glyphs.size());
  for (std::size_t i = 0; i < want.glyphs.size(); ++i) {
    const FontGlyph& g = got.glyphs[i];
    const FontGlyph& w = want.glyphs[i];
    const bool same = SameBits(g.uv.x, w.uv.x) && SameBits(g.uv.y, w.uv.y) && SameBits(g.uv.width, w.uv.width) &&
                      SameBits(g.uv.height, w.uv.height) && SameBits(g.box.x, w.box.x) && SameBits(g.box.y, w.box.y) &&
                      SameBits(g.box.width, w.box.width) && SameBits(g.box.height, w.box.height) &&
                      SameBits(g.advance, w.advance) && g.index == w.index && g.visible == w.visible;
    ASSERT_TRUE(same) << "glyph slot " << i;
  }
  ASSERT_TRUE(got.texture && want.texture);
  EXPECT_EQ(got.texture->width(), want.texture->width());
  EXPECT_EQ(got.texture->height(), want.texture->height());
  EXPECT_EQ(got.texture->name(), want.texture->name());
  EXPECT_TRUE(got.texture->pixels() == want.texture->pixels()) << "the atlas texels differ";
}

class BakedFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Loaded before any test sets the folder, so the file written below holds atlases baked from
    // the font itself.
    reference = Font::Load(Font::kDefaultPath, error);
    ASSERT_TRUE(reference) << error << " (run scripts/setup)";
    // The process id keeps test programs running side by side out of each other's folder.
    folder = (std::filesystem::temp_directory_path() / ("qc-baked-fonts-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    // A font finds its atlases by this name, the font's file name plus ".atlases", so the fixture
    // has to build it the same way.
    file = folder + "/" + std::filesystem::path(Font::kDefaultPath).filename().string() + ".atlases";
    ASSERT_TRUE(reference->WriteBakedAtlases(file, error)) << error;
    good = ReadAll(file);
  }
  void TearDown() override {
    // The setting outlives the fixture; left in place, it would point the next test's reference
    // font at a folder that is gone.
    Font::SetBakedFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // A fresh font (nothing read yet) on the baked folder.
  std::shared_ptr<Font> Baked() {
    Font::SetBakedFolder(folder);
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, error);
    EXPECT_TRUE(font) << error;
    return font;
  }

  std::shared_ptr<Font> reference;  // baked at run time: no folder set while it bakes
  std::string folder, file;
  // The undamaged file; each fault case spoils a copy of it.
  std::vector<char> good;
};

TEST_F(BakedFontTest, TheBakedFileGivesEveryAtlasExactlyAsBakingAtRunTime) {
  std::string error;
  ASSERT_TRUE(reference->WriteBakedAtlases(file + ".again", error)) << error;
  EXPECT_TRUE(ReadAll(file + ".again") == good) << "the same font bytes give the same file";
  LogCapture log;
  auto font = Baked();
  int read = 0;
  for (float size : kSizes) {
    const FontAtlas& got = font->AtlasFor(size);
    // Without clearing the folder the reference could read the very file under test, and the
    // comparison would prove nothing.
    Font::SetBakedFolder("");
    const FontAtlas& want = reference->AtlasFor(size);
    Font::SetBakedFolder(folder);
    ExpectSameAtlas(got, want, size);
    // Each size up to 128 opens a bucket of its own, so the count rises by one each time, from 1
    // to 8. Size 300 is scaled up from the largest atlas and leaves it at 8.
    if (size <= 128) {
      EXPECT_EQ(font->bakedAtlasesRead(), ++read) << "taken from the file, not baked again";
    }
  }
  EXPECT_EQ(font->bakedAtlasesRead(), 8);
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

// Each way the file can be wrong: the font's atlases are baked as before, and the log names the
// file and the fault.
TEST_F(BakedFontTest, AStaleOrBrokenFileIsRefusedWithItsFaultAndTheAtlasesAreBakedAtRunTime) {
  // Offsets in the file: the header (48 bytes), eight table entries (32 bytes each), the glyphs.
  constexpr std::size_t kEntries = 48, kGlyphs = kEntries + 8 * 32, kGlyphSize = 44;
  // Builds a function that overwrites the bytes at one offset. The argument's type sets how many:
  // uint32_t{7} replaces four bytes, uint64_t{100} eight. That is why the values below are typed.
  auto poke = [](std::size_t at, auto value) {
    return [at, value](std::vector<char>& bytes) { std::memcpy(&bytes[at], &value, sizeof value); };
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> spoil;
    // A piece of the warning's text, enough to tell this fault from the others.
    const char* fault;
  };
  // With glyphs starting at 48 + 8 * 32 = 304, the NaN lands at 304 + 5 * 44 + 32 = 556, inside
  // the sixth glyph, and a cut to 404 bytes ends within the third. The last case flips one bit and
  // keeps the length, so only the checksum can notice it.
  const std::vector<Case> cases = {
      {"no file", [](std::vector<char>& bytes) { bytes.clear(); }, "cannot be opened"},
      {"another kind of file", poke(0, 'X'), "not a baked font atlases file"},
      {"an older format", poke(12, uint32_t{0}), "another version"},
      {"another font's bytes", poke(24, uint64_t{12345}), "another font file"},
      {"another font's size", poke(16, uint64_t{100}), "another font file"},
      {"other atlas sizes", poke(32, uint32_t{7}), "other atlas sizes"},
      {"an atlas of another text size", poke(kEntries, 13.0f), "wrong size"},
      {"an atlas past the end", poke(kEntries + 16, uint64_t{1} << 40), "outside the file"},
      {"cut in the table", [](std::vector<char>& bytes) { bytes.resize(kEntries + 10); }, "cut short"},
      {"cut in the glyphs", [](std::vector<char>& bytes) { bytes.resize(kGlyphs + 100); }, "outside the file"},
      {"cut in the last coverage", [](std::vector<char>& bytes) { bytes.pop_back(); }, "outside the file"},
      {"a glyph that is not a number", poke(kGlyphs + 5 * kGlyphSize + 32, std::numeric_limits<float>::quiet_NaN()),
       "not a number"},
      {"a spoilt texel", [](std::vector<char>& bytes) { bytes[bytes.size() - 7] ^= 0x10; }, "checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> bytes = good;
    c.spoil(bytes);
    // Empty bytes stand for a missing file, so the file is removed and not written empty; the next
    // case writes it anew.
    if (bytes.empty())
      std::filesystem::remove(file);
    else
      WriteAll(file, bytes);
    LogCapture log;
    // A font remembers that it refused the file, so each case needs a new one.
    auto font = Baked();
    // The largest atlas is last in the file: its coverage is the one spoilt at the end.
    const FontAtlas& got = font->AtlasFor(128);
    Font::SetBakedFolder("");
    ExpectSameAtlas(got, reference->AtlasFor(128), 128);
    EXPECT_EQ(font->bakedAtlasesRead(), 0);
    // Must stop here on a mismatch, as the checks below index the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].message.find(file), std::string::npos) << log.Lines()[0].message;
    EXPECT_NE(log.Lines()[0].message.find(c.fault), std::string::npos) << log.Lines()[0].message;
    // Refused once: the next atlas is baked without a word.
    Font::SetBakedFolder(folder);
    font->AtlasFor(12);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(font->bakedAtlasesRead(), 0);
  }
}

}  // namespace
