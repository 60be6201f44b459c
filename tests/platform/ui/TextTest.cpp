#include <algorithm>

#include "UiTestScene.h"
#include "platform/base/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// A 600 x 300 label in the middle of the screen: x 240..840, y 810..1110.
const char* kScene = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [600, 300]},
    {"type": "Text", "text": "CONTRACT 1", "fontSize": 64, "alignment": 4, "color": [1, 0.5, 0, 1]}]}]}])";

// Starts inside out, so the first point sets all four sides. An empty list leaves x0 above x1.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Measures the corners of the quads, not the inked shapes within them, which is one reason to
// compare the result with a tolerance.
Bounds Extent(const UiDrawList& list) {
  Bounds b;
  for (const UiQuad& quad : list.quads()) {
    for (const Vector2& p : quad.position) {
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
  }
  return b;
}

class TextTest : public UiTest::UiScene {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so a missing font
    // gives this one message.
    ASSERT_TRUE(Font::Default()) << "the DejaVu font is missing: run scripts/setup";
    Load(kScene);
  }
  Text& label() { return Get<Text>("Canvas/Label"); }
};

TEST_F(TextTest, GlyphsComeFromTheAtlasInTheTextsColourWhereTheAlignmentPutsThem) {
  // The reference is to the fixture's own list, which the next Draw clears and fills again;
  // anything needed later has to be copied out before that.
  const UiDrawList& list = Draw();
  // Eight letters and a digit; the space adds no quad.
  ASSERT_EQ(list.size(), 9u) << "one quad per visible character of \"CONTRACT 1\"";
  const Texture* atlas = list.quads()[0].texture;
  ASSERT_NE(atlas, nullptr);
  for (const UiQuad& quad : list.quads()) {
    EXPECT_EQ(quad.texture, atlas);
    EXPECT_EQ(quad.color, Color(1, 0.5f, 0, 1));
  }
  // Centred both ways; capitals of a 64-unit em are about 47 tall.
  const Bounds b = Extent(list);
  EXPECT_NEAR((b.x0 + b.x1) / 2, 540, 3);
  EXPECT_NEAR(b.y1 - b.y0, 47, 3);
  EXPECT_NEAR(b.x1 - b.x0, label().preferredWidth(), 10) << "the measured run is what is drawn";
  EXPECT_GT(label().preferredWidth(), 64 * 5) << "ten bold characters, mostly capitals";
  // Worked through: the block is 64 x 1.164 = 74.5 tall, so its bottom is at 960 - 37.2 = 922.8,
  // and the capitals stand 15.1 above that, at about 937.9.
  EXPECT_NEAR(b.y0, 960 - 0.5f * 64 * 1.164f + 64 * 0.236f, 8) << "the line block centred on the rectangle";

  // The upper-left corner: the first glyph starts at the left edge, below the top by the ascent.
  label().SetAlignment(TextAnchor::UpperLeft);
  const Bounds corner = Extent(Draw());
  EXPECT_NEAR(corner.x0, 240, 6);
  EXPECT_LT(corner.y1, 1110);
  // The glyph tops must lie between 1087.6 and the rectangle's top edge at 1110.
  EXPECT_GT(corner.y1, 1110 - 64 * 0.35f);
  // The atlas really holds the glyph shapes: some texels are covered, some are clear.
  int covered = 0;
  // Samples only the middle row of the atlas, counting texels more than half opaque.
  for (int x = 0; x < atlas->width(); ++x) covered += atlas->GetPixel(x, atlas->height() / 2).a > 0.5f ? 1 : 0;
  EXPECT_GT(covered, 0);
  EXPECT_LT(covered, atlas->width());
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndNewlinesBreakLines) {
  label().SetText("+15% SIGHT AND MORE WORDS");
  Draw();
  EXPECT_GE(label().lineCount(), 2);
  EXPECT_LE(label().preferredWidth(), 600);
  label().SetWrap(false);
  Draw();
  EXPECT_EQ(label().lineCount(), 1);
  EXPECT_GT(label().preferredWidth(), 600) << "unwrapped, it runs over";
  // Wrapping is still off, so the second line can come only from the newline.
  label().SetText("STAGE\n3");
  Draw();
  EXPECT_EQ(label().lineCount(), 2);
}

TEST_F(TextTest, KeepsItsLayoutOnAScaledScreen) {
  const Bounds full = Extent(Draw());
  const float width = label().preferredWidth();
  // Half the fixture's 1080 x 1920 each way: sizes on screen halve and the centre moves from 540
  // to 270, while the measured width stays. The fixture restores the size afterwards.
  Screen::SetSize(540, 960);
  runner.Step();
  const Bounds half = Extent(Draw());
  EXPECT_FLOAT_EQ(label().preferredWidth(), width) << "the same layout in canvas units";
  EXPECT_NEAR(half.x1 - half.x0, (full.x1 - full.x0) / 2, 3);
  EXPECT_NEAR((half.x0 + half.x1) / 2, 270, 2);
}

TEST_F(TextTest, UnknownCharactersShowAsQuestionMarks) {
  // Three bytes that form one character, so two quads are expected, not four.
  label().SetText("\xE2\x98\x83?");  // a snowman, then '?'
  const UiDrawList& list = Draw();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.quads()[0].uv[0], list.quads()[1].uv[0]);
}

TEST(FontTest, AFileThatIsNoFontIsRefused) {
  std::string error;
  EXPECT_EQ(Font::FromData({'n', 'o', 'p', 'e'}, "fonts/broken.ttf", error), nullptr);
  // The same string serves both calls, so each failure must replace the message and not append to
  // it.
  EXPECT_EQ(error, "fonts/broken.ttf: not a TrueType font");
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
  EXPECT_EQ(error, "/nonexistent/font.ttf: the font file cannot be opened");
}

}  // namespace
