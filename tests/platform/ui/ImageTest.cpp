/*
 * Checks the quads that images add to the draw list: how a fill cuts them, how a sliced image
 * splits into parts and which window of its texture a raw image shows. Each test changes the
 * image, draws, and compares corners and texture coordinates with numbers worked out for a 1080 x
 * 1920 screen, where one canvas unit is one pixel. Radial fills are judged by signed area and
 * centroid, so those checks do not depend on how many quads a sweep is built from.
 */
#include <cmath>

#include "UiTestScene.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RawImage.h"

using namespace Platform;

namespace {

// One 400 x 200 image in the middle of a reference-sized screen: its rectangle spans
// x 340..740, y 860..1060.
const char* kScene = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                                  {"type": "Image", "imageType": 2, "color": [1, 0, 0, 1], "fillAmount": 1.5}]}]}])";
constexpr float kArea = 400 * 200;

// The shoelace formula, with % 4 closing the outline from the last corner to the first. For
// corners (0,0), (2,0), (2,1), (0,1) the terms are 0, 2, 2, 0, giving an area of 2. A quad with
// two corners in one place still gives its triangle's area.
float Area(const UiQuad& quad) {
  float twice = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = quad.position[i], b = quad.position[(i + 1) % 4];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;  // counter-clockwise quads are positive
}

// Overlaps count twice and clockwise quads subtract, so a right total means full cover only if the
// quads are also known to be counter-clockwise and apart.
float TotalArea(const UiDrawList& list) {
  float area = 0;
  for (const UiQuad& quad : list.quads()) area += Area(quad);
  return area;
}

// Averages the quads' corner means, weighted by area. The mean is exact for rectangles but leans
// towards a doubled corner in a triangle, so callers compare directions loosely. Something must be
// drawn: an empty list would divide by zero.
Vector2 Centroid(const UiDrawList& list) {
  Vector2 sum;
  float weight = 0;
  for (const UiQuad& quad : list.quads()) {
    const float area = Area(quad);
    Vector2 middle;
    for (const Vector2& p : quad.position) middle += p * 0.25f;
    sum += middle * area;
    weight += area;
  }
  return sum / weight;
}

class ImageTest : public UiTest::UiScene {
 protected:
  void SetUp() override { Load(kScene); }
  Image& bar() { return Get<Image>("Canvas/Bar"); }
};

TEST_F(ImageTest, FillAmountIsKeptWithinZeroAndOne) {
  // The limit holds for a value read from the scene as well as for one set in code.
  EXPECT_FLOAT_EQ(bar().fillAmount(), 1.0f) << "the file's 1.5";
  // As a health bar is fed Health / MaxHealth: 2 of 3, -1 of 3, 5 of 3.
  const std::pair<float, float> cases[] = {{2.0f / 3.0f, 2.0f / 3.0f}, {-1.0f / 3.0f, 0.0f}, {5.0f / 3.0f, 1.0f}};
  for (auto [given, kept] : cases) {
    bar().SetFillAmount(given);
    EXPECT_FLOAT_EQ(bar().fillAmount(), kept) << given;
  }
}

TEST_F(ImageTest, LinearFillsCoverTheirFractionFromTheirOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect expected;  // on the screen
  };
  // Origin 1 fills from the far side: a quarter of the 400 width is 100, so the bar covers x
  // 640..740; a quarter of the 200 height is 50, so it covers y 1010..1060.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 2.0f / 3.0f, Rect(340, 860, 400 * 2.0f / 3.0f, 200)},
      {Image::FillMethod::Horizontal, 1, 0.25f, Rect(640, 860, 100, 200)},
      {Image::FillMethod::Vertical, 0, 0.5f, Rect(340, 860, 400, 100)},
      {Image::FillMethod::Vertical, 1, 0.25f, Rect(340, 1010, 400, 50)},
      {Image::FillMethod::Horizontal, 0, 1.0f, Rect(340, 860, 400, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                    << c.amount);
    bar().SetFillMethod(c.method);
    bar().SetFillOrigin(c.origin);
    bar().SetFillAmount(c.amount);
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.size(), 1u);
    const UiQuad& quad = list.quads()[0];
    // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
    // rectangle.
    EXPECT_NEAR(quad.position[0].x, c.expected.xMin(), 1e-3f);
    EXPECT_NEAR(quad.position[0].y, c.expected.yMin(), 1e-3f);
    EXPECT_NEAR(quad.position[2].x, c.expected.xMax(), 1e-3f);
    EXPECT_NEAR(quad.position[2].y, c.expected.yMax(), 1e-3f);
    // The texture is cut, not squeezed: texture coordinates follow the visible part.
    EXPECT_NEAR(quad.uv[2].x - quad.uv[0].x, c.expected.width / 400, 1e-5f);
    EXPECT_NEAR(quad.uv[2].y - quad.uv[0].y, c.expected.height / 200, 1e-5f);
    EXPECT_EQ(quad.color, Color(1, 0, 0, 1));
  }
  // An empty fill adds no quad at all, not one of zero width.
  bar().SetFillAmount(0);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInItsDirection) {
  // Made square so that an eighth of the sweep ends exactly in a corner and covers an eighth of
  // the area; in the 400 x 200 bar it would not.
  Get<RectTransform>("Canvas/Bar").SetSizeDelta({200, 200});  // x 440..640, y 860..1060
  bar().SetFillMethod(Image::FillMethod::Radial360);
  const Vector2 center(540, 960);
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    // Equals the amount here because every sweep in the table ends on an axis or a diagonal of the
    // square. At other angles the two would differ.
    float areaFraction;
    Vector2 direction;  // where the filled part lies from the centre, roughly
  };
  const Case cases[] = {
      // From the bottom clockwise, the first quarter is the lower-left quadrant.
      {static_cast<int>(Image::Origin360::Bottom), true, 0.25f, 0.25f, {-1, -1}},
      {static_cast<int>(Image::Origin360::Bottom), false, 0.25f, 0.25f, {1, -1}},
      {static_cast<int>(Image::Origin360::Top), true, 0.5f, 0.5f, {1, 0}},
      {static_cast<int>(Image::Origin360::Right), false, 0.5f, 0.5f, {0, 1}},
      // An eighth of the sweep reaches the corner: half a quadrant.
      {static_cast<int>(Image::Origin360::Left), true, 0.125f, 0.125f, {-1, 0.5f}},
      {static_cast<int>(Image::Origin360::Bottom), true, 1.0f, 1.0f, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << (c.clockwise ? " clockwise " : " counter ")
                                    << c.amount);
    bar().SetFillOrigin(c.origin);
    bar().SetFillClockwise(c.clockwise);
    bar().SetFillAmount(c.amount);
    const UiDrawList& list = Draw();
    // Zero is allowed, for a quad that has collapsed to a line or a point.
    for (const UiQuad& quad : list.quads()) EXPECT_GE(Area(quad), 0) << "quads stay counter-clockwise";
    EXPECT_NEAR(TotalArea(list), c.areaFraction * 200 * 200, 1.0f);
    const Vector2 offset = Centroid(list) - center;
    // A full circle leans to no side. Its centroid sits on the centre, and normalising so short an
    // offset would give a meaningless direction.
    if (c.direction == Vector2(0, 0)) {
      EXPECT_NEAR(offset.Magnitude(), 0, 1e-2f);
    } else {
      // 0.9 allows about 26 degrees of error. The eighth from the left is the triangle (0,0),
      // (-100,0), (-100,100) around the centre; its centroid is near (-67, 33), in line with the
      // table's (-1, 0.5).
      EXPECT_GT(Vector2::Dot(offset.Normalized(), c.direction.Normalized()), 0.9f) << offset.x << ", " << offset.y;
    }
  }
}

TEST_F(ImageTest, SlicedImageKeepsItsBordersAndTheCentreStretches) {
  auto rounded = TextureLibrary::Get("rounded");
  ASSERT_TRUE(rounded);
  bar().SetTexture(rounded);
  bar().SetType(Image::Type::Sliced);
  bar().SetBorder({16, 16, 16, 16});
  const UiDrawList& list = Draw();
  // Four corners, four edges and the centre. Together they must still add up to the image's whole
  // area.
  ASSERT_EQ(list.size(), 9u);
  EXPECT_NEAR(TotalArea(list), kArea, 1e-2f);
  const UiQuad& corner = list.quads()[0];  // bottom-left, 16 x 16 whatever the size
  EXPECT_NEAR(corner.position[2].x - corner.position[0].x, 16, 1e-3f);
  // The border of 16 is measured in texels too, so the corner shows 16 texels of the texture over
  // 16 pixels and is not stretched.
  EXPECT_NEAR(corner.uv[2].x, 16.0f / static_cast<float>(rounded->width()), 1e-5f);
  EXPECT_EQ(corner.texture, rounded.get());
}

TEST_F(ImageTest, RawImageShowsItsTextureWindow) {
  // Replaces the scene loaded by SetUp; the single quad expected below shows that the bar is no
  // longer drawn.
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Picture", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "RawImage", "texture": "generated:transition", "uvRect": [-49.5, -49.5, 100, 100]}]}]}])");
  const UiDrawList& list = Draw();
  ASSERT_EQ(list.size(), 1u);
  const UiQuad& quad = list.quads()[0];
  // The scene's "generated:transition" and the library's "transition" must lead to the same
  // texture object, as the pointers are compared.
  EXPECT_EQ(quad.texture, TextureLibrary::Get("transition").get());
  EXPECT_EQ(quad.position[0], Vector2(0, 0));
  EXPECT_EQ(quad.position[2], Vector2(1080, 1920));
  EXPECT_EQ(quad.uv[0], Vector2(-49.5f, -49.5f));
  // -49.5 + 100 = 50.5 on both axes. The window reaches far outside 0..1 and is passed on
  // unclamped, with its middle at 0.5, the middle of the texture.
  EXPECT_EQ(quad.uv[2], Vector2(50.5f, 50.5f));
}

}  // namespace
