#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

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
  for (float edge : {0.0f, 0.999f}) {
    EXPECT_EQ(AlphaAt(*picture, edge, 0.5f), 1.0f);
    EXPECT_EQ(AlphaAt(*picture, 0.5f, edge), 1.0f);
    EXPECT_EQ(AlphaAt(*picture, edge, edge), 1.0f);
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
  EXPECT_EQ(TextureLibrary::Get("cone"), cone) << "made once, shared";
  EXPECT_EQ(TextureLibrary::Get("nothing"), nullptr);
  for (const std::string& name : TextureLibrary::Names()) EXPECT_NE(TextureLibrary::Get(name), nullptr) << name;
}

}  // namespace
