/*
 * Checks the pictures that TextureLibrary::Get returns by name, through sampled alphas and through
 * comparison texel by texel. AlphaAt reads single points for the broad shape tests, while the
 * exact tests recompute a texel from its distance to the centre, round it to bytes and count the
 * differences. Counting keeps a bad picture to one failure instead of thousands, and a second
 * count, of partly transparent texels, shows that the soft edge was really part of the comparison.
 */
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Platform;

namespace {

// Takes the nearest texel without blending. A u or v of 1.0 would land one past the last column or
// row, so min pulls it back; neither may be negative, as only the high side is limited.
float AlphaAt(const Texture& texture, float u, float v) {
  int x = std::min(texture.width() - 1, static_cast<int>(u * static_cast<float>(texture.width())));
  int y = std::min(texture.height() - 1, static_cast<int>(v * static_cast<float>(texture.height())));
  return texture.GetPixel(x, y).a;
}

TEST(TextureLibraryTest, TheTransitionPictureIsClearInTheMiddleAndOpaqueToItsEdges) {
  auto picture = TextureLibrary::Get("transition");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->wrap, TextureWrap::Clamp) << "the border extends beyond the texture";
  EXPECT_EQ(AlphaAt(*picture, 0.5f, 0.5f), 0.0f);
  EXPECT_EQ(AlphaAt(*picture, 0.5f, 0.85f), 0.0f);  // the window of a fully open iris is clear
  // 0.0 picks the first texel and 0.999 the last: at a width of 512, 0.999 gives 511.488, which
  // truncates to 511.
  for (float edge : {0.0f, 0.999f}) {
    EXPECT_EQ(AlphaAt(*picture, edge, 0.5f), 1.0f);
    EXPECT_EQ(AlphaAt(*picture, 0.5f, edge), 1.0f);
    EXPECT_EQ(AlphaAt(*picture, edge, edge), 1.0f);
  }
}

// Painted quickly away from its soft edge, every texel is still what the circle's shading gives.
TEST(TextureLibraryTest, TheTransitionPictureIsTheSoftCircleTexelForTexel) {
  auto picture = TextureLibrary::Get("transition");
  const int size = picture->width();
  ASSERT_EQ(picture->height(), size);
  const std::vector<uint8_t>& pixels = picture->pixels();
  auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  int edge = 0, mismatches = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // The alpha rises from 0 at a radius of 0.40 to 1 at 0.41, in units of the picture's width.
      // At 0.4025, t is 0.25 and the smoothed value 0.0625 * 2.5 = 0.156, which rounds to byte 40.
      const float t = std::clamp((std::hypot(u - 0.5f, v - 0.5f) - 0.40f) / 0.01f, 0.0f, 1.0f);
      const int expected[4] = {byte(0.08f), byte(0.09f), byte(0.13f), byte(t * t * (3.0f - 2.0f * t))};
      edge += expected[3] != 0 && expected[3] != 255;
      const uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int k = 0; k < 4; ++k) mismatches += texel[k] != expected[k];
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(edge, 1000) << "the soft edge is there";
}

// The round pictures are painted quickly away from their soft edges; every texel is still what
// shading it by its radius gives, and each edge is there.
TEST(TextureLibraryTest, TheRoundPicturesAreTheirShadingTexelForTexel) {
  auto smooth = [](float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  // The ring multiplies an outer fall by an inner rise: at radius 120 both factors are 1, at 114
  // the inner one is 0.5, and inside 113 or beyond 127 the product is 0.
  struct Case {
    const char* name;
    std::function<float(float)> alpha;  // of the radius in texels
  } cases[] = {
      {"circle", [&](float r) { return 1.0f - smooth(62.0f, 63.5f, r); }},
      {"ring", [&](float r) { return (1.0f - smooth(125.0f, 127.0f, r)) * smooth(113.0f, 115.0f, r); }},
  };
  auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = TextureLibrary::Get(c.name);
    const int size = picture->width();
    const std::vector<uint8_t>& pixels = picture->pixels();
    int edge = 0, mismatches = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        const int alpha = byte(c.alpha(std::hypot(u - 0.5f, v - 0.5f) * static_cast<float>(size)));
        edge += alpha != 0 && alpha != 255;
        const uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
        // The colour must be white even where alpha is 0. A texel counts once here, however many
        // of its channels differ.
        mismatches += texel[0] != 255 || texel[1] != 255 || texel[2] != 255 || texel[3] != alpha;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(edge, size) << "the soft edges are there";
  }
}

TEST(TextureLibraryTest, GeneratedPicturesHaveTheirShapes) {
  auto cone = TextureLibrary::Get("cone");
  EXPECT_GT(AlphaAt(*cone, 0.5f, 0.02f), AlphaAt(*cone, 0.5f, 0.8f)) << "bright at the apex, fading outwards";
  EXPECT_LT(AlphaAt(*cone, 0.5f, 0.999f), 0.1f);
  for (const char* name : {"footprint", "cash", "blob", "particle", "circle"}) {
    auto texture = TextureLibrary::Get(name);
    SCOPED_TRACE(name);
    EXPECT_GT(AlphaAt(*texture, 0.5f, 0.5f), 0.5f);
    EXPECT_EQ(AlphaAt(*texture, 0.0f, 0.0f), 0.0f) << "clear corners";
  }
  EXPECT_EQ(AlphaAt(*TextureLibrary::Get("ring"), 0.5f, 0.5f), 0.0f);
  EXPECT_EQ(TextureLibrary::Get("grid")->wrap, TextureWrap::Repeat);
  // Compares what the two calls return, not the pixels, so an equal but separately made picture
  // would fail.
  EXPECT_EQ(TextureLibrary::Get("cone"), cone) << "made once, shared";
  EXPECT_EQ(TextureLibrary::Get("nothing"), nullptr);
  for (const std::string& name : TextureLibrary::Names()) EXPECT_NE(TextureLibrary::Get(name), nullptr) << name;
}

}  // namespace
