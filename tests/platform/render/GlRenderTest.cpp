// Renders small scenes offscreen with the real GL renderer and checks pixels at known places.
// Runs wherever an OpenGL ES 3 context can be made without a display (Mesa's surfaceless EGL in CI).
#include <gtest/gtest.h>

// The leak checker reads the dynamic thread-local blocks of Mesa's driver threads, and on this
// glibc it can find one whose bounds are garbage and crash itself (not a leak: it depends only on
// how the process is laid out). This program's leak checks skip thread-local storage.
// SDL keeps its error text in a block that only thread-local storage points to, so that block is
// SDL's own, not a leak.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/EglOffscreenTarget.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/render/gl/MipmapChain.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgba {
  int r, g, b, a;
};

class CornerSquare final : public UiDrawSource {
 public:
  void BuildUiDrawList(UiDrawList& list, int, int) override { list.AddRect({0, 0, 10, 10}, Color::White()); }
};

// The scene transition's picture over the whole screen through a window three times its size.
class TransitionWindow final : public UiDrawSource {
 public:
  void BuildUiDrawList(UiDrawList& list, int width, int height) override {
    list.AddRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, Color::White(),
                 TextureLibrary::Get("transition").get(), {-1, -1, 3, 3});
  }
};

class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto target = EglOffscreenTarget::Create(kWidth, kHeight, error);
    if (!target) GTEST_SKIP() << "no offscreen OpenGL ES 3 context on this machine: " << error;
    auto backend = GlBackend::Create(std::move(target), error);
    ASSERT_NE(backend, nullptr) << error;
    render = &runner.engine().AddSubsystem<RenderSystem>(runner.engine(), std::move(backend));
    render->settings().ambientColor = Color(0.5f, 0.5f, 0.5f);

    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = Color::Blue();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  MeshRenderer& Box(Vector3 position, std::shared_ptr<Material> material, int layer = 0) {
    SceneObject& object = scene.CreateObject("Box");
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Shared(PrimitiveType::Box));
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }

  void Frame() {
    runner.Step();
    int width = 0, height = 0;
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
  }
  // x, y in pixels from the bottom-left, as the screen counts.
  Rgba Pixel(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba At(Vector3 world) const {
    Vector3 screen = camera->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  }

  HeadlessRunner runner;
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
};

void ExpectColor(Rgba actual, Rgba expected, int tolerance, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(GlRenderTest, PixelsShowTheSceneWhereTheCameraProjectsIt) {
  Box({-3, 0, 0}, std::make_shared<Material>(Color::Red(), false));
  Box({3, 0, 0}, std::make_shared<Material>(Color::Green(), false));
  // Left out by the culling mask: the background shows where it stands.
  Box({0, 2.5f, 0}, std::make_shared<Material>(Color::Yellow(), false), 12);
  camera->cullingMask = ~(1 << 12);
  // Half-transparent white in front of the red box's centre (on the line of sight), drawn after it.
  Box({-3.0f * 8.0f / 9.5f, 0, -2}, std::make_shared<Material>(Color(1, 1, 1, 0.5f), false, true)).transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  CornerSquare ui;
  render->SetUiSource(&ui);
  Frame();

  EXPECT_EQ(Screen::width(), kWidth) << "the renderer reports the target's size as the screen";
  ExpectColor(Pixel(kWidth - 3, kHeight - 3), {0, 0, 255, 255}, 1, "background");
  ExpectColor(At({-3, -0.4f, -0.5f}), {255, 0, 0, 255}, 1, "red box, outside the glass");
  ExpectColor(At({3, 0, -0.5f}), {0, 255, 0, 255}, 1, "green box");
  ExpectColor(At({0, 2.5f, -0.5f}), {0, 0, 255, 255}, 1, "culled box");
  ExpectColor(At({-3, 0, -0.5f}), {255, 128, 128, 255}, 2, "white at half alpha over red");
  ExpectColor(Pixel(2, 2), {255, 255, 255, 255}, 1, "UI square at the bottom-left");
  EXPECT_GT(render->stats().drawCalls, 0);
}

TEST_F(GlRenderTest, LightAddsToTheAmbientOnFacesTurnedToIt) {
  Box({0, 0, 0}, std::make_shared<Material>(Color::White(), true));
  SceneObject& sun = scene.CreateObject("Sun");
  // Shining along +Z, onto the face the camera sees.
  Light& light = sun.AddComponent<Light>();
  light.intensity = 0.4f;
  Frame();
  // ambient 0.5 + 0.4 x (0.85 + 0.15) = 0.9
  ExpectColor(At({0, 0, -0.5f}), {230, 230, 230, 255}, 2, "lit face");
  light.SetEnabled(false);
  Frame();
  ExpectColor(At({0, 0, -0.5f}), {128, 128, 128, 255}, 2, "ambient only");
}

TEST_F(GlRenderTest, TextureCoordinatesRunFromTheBottomLeft) {
  auto texture = std::make_shared<Texture>(2, 2, "quadrants");
  texture->filter = TextureFilter::Nearest;
  texture->SetPixel(0, 0, Color::Red());     // bottom-left
  texture->SetPixel(1, 0, Color::Green());   // bottom-right
  texture->SetPixel(0, 1, Color::Yellow());  // top-left
  texture->SetPixel(1, 1, Color::White());   // top-right
  auto material = std::make_shared<Material>(Color::White(), false);
  material->texture = texture;
  SceneObject& quad = scene.CreateObject("Quad");
  quad.transform().SetLocalScale({4, 4, 1});
  quad.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Shared(PrimitiveType::Quad));
  quad.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  Frame();
  ExpectColor(At({-1, -1, 0}), {255, 0, 0, 255}, 1, "bottom-left");
  ExpectColor(At({1, -1, 0}), {0, 255, 0, 255}, 1, "bottom-right");
  ExpectColor(At({-1, 1, 0}), {255, 255, 0, 255}, 1, "top-left");
  ExpectColor(At({1, 1, 0}), {255, 255, 255, 255}, 1, "top-right");

  // A changed texture is uploaded again.
  texture->SetPixel(0, 0, Color::Black());
  Frame();
  ExpectColor(At({-1, -1, 0}), {0, 0, 0, 255}, 1, "bottom-left after the change");
}

TEST_F(GlRenderTest, AMeshChangedInPlaceIsDrawnAsChanged) {
  // A fan like the vision cone, rebuilt with the same sizes: the GPU copy follows.
  auto mesh = std::make_shared<Mesh>("fan");
  std::vector<Vector3> vertices = {{-3, -1, 0}, {-3, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
  mesh->SetVertices(vertices);
  mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
  SceneObject& fan = scene.CreateObject("Fan");
  fan.AddComponent<MeshFilter>().SetMesh(mesh);
  fan.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(Color::Red(), false));
  Frame();
  ExpectColor(At({-2, 0, 0}), {255, 0, 0, 255}, 1, "before");
  ExpectColor(At({2, 0, 0}), {0, 0, 255, 255}, 1, "not yet there");
  for (Vector3& v : vertices) v.x += 4;
  mesh->SetVertices(vertices);
  Frame();
  ExpectColor(At({-2, 0, 0}), {0, 0, 255, 255}, 1, "moved away");
  ExpectColor(At({2, 0, 0}), {255, 0, 0, 255}, 1, "moved here");
}

TEST_F(GlRenderTest, AUiWindowBeyondTheTextureShowsItsClampedBorder) {
  TransitionWindow transition;
  render->SetUiSource(&transition);
  Frame();
  ExpectColor(Pixel(kWidth / 2, kHeight / 2), {0, 0, 255, 255}, 1, "the clear middle shows the scene");
  Rgba corner = Pixel(1, 1), edge = Pixel(kWidth / 2, kHeight - 2);
  ExpectColor(corner, {20, 23, 33, 255}, 2, "outside the texture: its opaque border");
  ExpectColor(edge, {20, 23, 33, 255}, 2, "above the texture: its opaque border");
}

// Rectangles of the UI, drawn in the order given, one draw each where texture and clip change.
class Rects final : public UiDrawSource {
 public:
  struct Rect {
    ScreenRect rect;
    Color color;
    const Texture* texture = nullptr;
    ScreenRect uv{0, 0, 1, 1};
    ScreenRect clip = UiDrawList::kNoClip;
  };
  std::vector<Rect> rects;
  void BuildUiDrawList(UiDrawList& list, int, int) override {
    for (const Rect& r : rects) list.AddRect(r.rect, r.color, r.texture, r.uv, r.clip);
  }
};

// Each draw of the UI takes its own corners, whether a frame holds more quads than the last or
// fewer, and however many quads a frame holds.
TEST_F(GlRenderTest, EachUiDrawShowsItsOwnRectanglesHoweverManyTheFrameHolds) {
  Rects ui;
  render->SetUiSource(&ui);
  // Split into draws by their clips; a draw reading another's corners paints the wrong place.
  ui.rects = {{{0, 0, 20, 20}, Color::Red()},
              {{40, 50, 20, 20}, Color::Green(), nullptr, {0, 0, 1, 1}, {30, 0, 40, kHeight}},
              {{40, 90, 10, 10}, Color::Green(), nullptr, {0, 0, 1, 1}, {30, 0, 40, kHeight}},
              {{120, 100, 20, 20}, Color::White(), nullptr, {0, 0, 1, 1}, {100, 0, 60, kHeight}}};
  Frame();
  ExpectColor(Pixel(10, 10), {255, 0, 0, 255}, 1, "the first draw");
  ExpectColor(Pixel(50, 60), {0, 255, 0, 255}, 1, "the second draw's first rectangle");
  ExpectColor(Pixel(45, 95), {0, 255, 0, 255}, 1, "the second draw's second rectangle");
  ExpectColor(Pixel(130, 110), {255, 255, 255, 255}, 1, "the third draw");
  for (auto [x, y] : {std::pair{50, 10}, std::pair{130, 10}, std::pair{10, 60}, std::pair{90, 60}})
    ExpectColor(Pixel(x, y), {0, 0, 255, 255}, 1, "nothing drawn here: the camera's clear");
  ui.rects = {{{120, 0, 20, 20}, Color::Red(), nullptr, {0, 0, 1, 1}, {100, 0, 60, kHeight}}};
  Frame();
  ExpectColor(Pixel(130, 10), {255, 0, 0, 255}, 1, "fewer quads: the one draw");
  ExpectColor(Pixel(10, 10), {0, 0, 255, 255}, 1, "fewer quads: last frame's are gone");
  // More quads in a frame than one draw's indices reach.
  ui.rects.assign(10000, {{0, 0, 20, 20}, Color::Red()});
  ui.rects.resize(20000, {{120, 100, 20, 20}, Color::Green(), nullptr, {0, 0, 1, 1}, {100, 0, 60, kHeight}});
  Frame();
  ExpectColor(Pixel(10, 10), {255, 0, 0, 255}, 1, "many quads: the first draw");
  ExpectColor(Pixel(130, 110), {0, 255, 0, 255}, 1, "many quads: the second draw");
  ExpectColor(Pixel(130, 10), {0, 0, 255, 255}, 1, "many quads: nothing else");
}

// What an opaque UI rectangle over the whole screen hides (a closed fade) is drawn without
// filling pixels. Anything less than such a cover must leave the scene showing: the camera's
// blue clear and the red box are what a wrongly taken cover would drop.
TEST_F(GlRenderTest, OnlyAnOpaqueRectangleOverTheWholeScreenHidesTheScene) {
  Box({0, 0, 0}, std::make_shared<Material>(Color::Red(), false));
  const float w = kWidth, h = kHeight;
  const Texture* transition = TextureLibrary::Get("transition").get();
  struct Case {
    const char* what;
    Rects::Rect rect;
    int x, y;  // a pixel that shows the scene through or beside the rectangle
  } cases[] = {
      {"a pixel short of the right edge", {{0, 0, w - 1, h}, Color::White()}, kWidth - 1, kHeight / 2},
      {"a pixel short of the top", {{0, 0, w, h - 1}, Color::White()}, 0, kHeight - 1},
      {"starting a pixel in", {{1, 0, w - 1, h}, Color::White()}, 0, 0},
      {"clipped to the left half", {{0, 0, w, h}, Color::White(), nullptr, {0, 0, 1, 1}, {0, 0, w / 2, h}}, kWidth - 1, 0},
      {"see-through texels in its window", {{0, 0, w, h}, Color::White(), transition, {0.45f, 0.45f, 0.1f, 0.1f}}, 0, 0},
      {"the whole texture in its window", {{0, 0, w, h}, Color::White(), transition}, kWidth / 2 + 30, kHeight / 2},
  };
  Rects ui;
  render->SetUiSource(&ui);
  for (const Case& c : cases) {
    ui.rects = {c.rect};
    Frame();
    ExpectColor(Pixel(c.x, c.y), {0, 0, 255, 255}, 1, c.what);
  }
  // Half see-through over the whole screen: the scene is blended, not dropped.
  ui.rects = {{{0, 0, w, h}, Color(1, 1, 1, 0.5f)}};
  Frame();
  Rgba blend = Pixel(0, 0);
  EXPECT_NEAR(blend.b, 255, 1);
  EXPECT_NEAR(blend.r, 128, 2);

  // Covers: plain white; the transition's opaque corner stretched over the screen.
  for (const Rects::Rect& cover : {Rects::Rect{{0, 0, w, h}, Color::White()},
                                   Rects::Rect{{-5, -5, w + 10, h + 10}, Color::White(), transition, {0, 0, 0.01f, 0.01f}}}) {
    ui.rects = {cover};
    Frame();
    const Rgba expected = cover.texture ? Rgba{20, 23, 33, 255} : Rgba{255, 255, 255, 255};
    ExpectColor(Pixel(0, 0), expected, 2, "covered");
    ExpectColor(At({0, 0, 0}), expected, 2, "the box covered");
    ExpectColor(Pixel(kWidth - 1, kHeight - 1), expected, 2, "covered");
  }
  // What is drawn after the cover shows, in its batch and in a later one; what came before does not.
  ui.rects = {{{0, 0, 10, 10}, Color::Green()},
              {{0, 0, w, h}, Color::White()},
              {{20, 20, 10, 10}, Color::Green()},
              {{40, 40, 10, 10}, Color::White(), transition, {0, 0, 0.01f, 0.01f}}};
  Frame();
  ExpectColor(Pixel(5, 5), {255, 255, 255, 255}, 1, "before the cover");
  ExpectColor(Pixel(25, 25), {0, 255, 0, 255}, 1, "after the cover, in its batch");
  ExpectColor(Pixel(45, 45), {20, 23, 33, 255}, 2, "after the cover, in a later batch");
  // Once the cover is gone the scene shows again.
  ui.rects.clear();
  Frame();
  ExpectColor(At({0, 0, 0}), {255, 0, 0, 255}, 1, "the box after the cover");
  ExpectColor(Pixel(0, 0), {0, 0, 255, 255}, 1, "the clear after the cover");
}

// A plain cover (untinted, its window of one colour) is laid down as a clear of its colour rather
// than shaded over the whole target: every byte must be what shading it gives. The same picture
// through a window too large to be looked into is shaded; through a small one it is cleared.
TEST_F(GlRenderTest, APlainCoverLeavesTheBytesItsShadingLeaves) {
  Box({0, 0, 0}, std::make_shared<Material>(Color::Red(), false));
  const float w = kWidth, h = kHeight;
  Rects ui;
  render->SetUiSource(&ui);
  // Colours whose bytes do not come back from a careless conversion (x / 255 * 255).
  for (const Rgba colour : {Rgba{20, 23, 33, 255}, Rgba{254, 128, 1, 255}, Rgba{77, 151, 203, 255}}) {
    Texture plain(128, 128, "plain");
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        uint8_t* texel = plain.data() + (static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4;
        texel[0] = static_cast<uint8_t>(colour.r);
        texel[1] = static_cast<uint8_t>(colour.g);
        texel[2] = static_cast<uint8_t>(colour.b);
        texel[3] = 255;
      }
    plain.MarkChanged();
    // With a smaller square after it, in its batch, which must still show.
    const Rects::Rect after{{30, 30, 10, 10}, Color::Green()};
    ui.rects = {{{0, 0, w, h}, Color::White(), &plain, {0, 0, 1, 1}}, after};
    Frame();
    const std::vector<uint8_t> shaded = pixels;
    ui.rects = {{{0, 0, w, h}, Color::White(), &plain, {0.25f, 0.25f, 0.1f, 0.1f}}, after};
    Frame();
    EXPECT_EQ(pixels, shaded) << "cover " << colour.r << ", " << colour.g << ", " << colour.b;
    ExpectColor(Pixel(0, 0), colour, 0, "the cover's colour");
    ExpectColor(Pixel(35, 35), {0, 255, 0, 255}, 0, "the square after the cover");
  }
  // Tinted, a cover is shaded as before.
  ui.rects = {{{0, 0, w, h}, Color(0.5f, 0.5f, 0.5f, 1)}};
  Frame();
  ExpectColor(Pixel(0, 0), {128, 128, 128, 255}, 1, "a tinted cover");
  ExpectColor(At({0, 0, 0}), {128, 128, 128, 255}, 1, "the box under a tinted cover");
}

TEST_F(GlRenderTest, ScreenshotIsWrittenAsPng) {
  Box({0, 0, 0}, std::make_shared<Material>(Color::Red(), false));
  Frame();
  std::string path = (std::filesystem::temp_directory_path() / "qc_render_test_shot.png").string();
  std::string error;
  ASSERT_TRUE(render->SaveScreenshot(path, error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
  EXPECT_FALSE(render->SaveScreenshot("/nonexistent-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

}  // namespace

TEST_F(GlRenderTest, AMipmappedTextureChangedInPlaceShowsTheChangeFarAway) {
  // A repeating texture a few pixels wide on screen is read from its small levels: they follow
  // the change as the full-size one does.
  auto texture = std::make_shared<Texture>(64, 64, "tile");
  texture->wrap = TextureWrap::Repeat;
  auto fill = [&](Color color) {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, color);
  };
  fill(Color::Red());
  auto material = std::make_shared<Material>(Color::White(), false);
  material->texture = texture;
  SceneObject& quad = scene.CreateObject("Quad");
  quad.transform().SetLocalScale({0.6f, 0.6f, 1});
  quad.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Shared(PrimitiveType::Quad));
  quad.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  Frame();
  ExpectColor(At({0, 0, 0}), {255, 0, 0, 255}, 1, "far tile");
  fill(Color::Green());
  Frame();
  ExpectColor(At({0, 0, 0}), {0, 255, 0, 255}, 1, "far tile after the change");
}

// The levels made on the processor against the driver's own glGenerateMipmap, read back level by
// level, on noise (where any other rounding shows) and on sides that reach 1 before the other.
TEST(MipmapChainTest, LevelsEqualTheDriversGeneratedMipmaps) {
  std::string error;
  auto target = EglOffscreenTarget::Create(1, 1, error);
  if (!target) GTEST_SKIP() << "no offscreen OpenGL ES 3 context on this machine: " << error;
  EXPECT_FALSE(MipmapChain::Fits(48, 64));
  EXPECT_FALSE(MipmapChain::Fits(64, 0));
  std::mt19937 random(7);
  const struct {
    int width, height;
  } sizes[] = {{64, 64}, {64, 16}, {8, 64}, {2, 1}, {1, 4}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    ASSERT_TRUE(MipmapChain::Fits(size.width, size.height));
    std::vector<uint8_t> level(static_cast<std::size_t>(size.width * size.height * 4));
    for (uint8_t& value : level) value = static_cast<uint8_t>(random() & 255);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> made, driver;
    int width = size.width, height = size.height;
    for (int index = 1; width > 1 || height > 1; ++index) {
      MipmapChain::Halve(level.data(), width, height, made);
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, index);
      driver.assign(made.size(), 0);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
      ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      EXPECT_EQ(made, driver) << "level " << index;
      level = made;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
}
