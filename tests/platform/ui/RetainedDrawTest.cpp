// The renderer draws the UI's packed quads again while the UI system's draw version stays; every
// change of what a graphic shows must move it, and what is drawn must then be what a fresh build
// of the UI gives.
#include <functional>
#include <memory>

#include "UiTestScene.h"
#include "platform/render/RecordingBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// A half-filled bar, a badge with a shadow, a label and a texture window sit under one
// CanvasGroup, so a single alpha change reaches all four. The bar's 0.5 and the label's "CASH 10"
// are the values that the no-change test sets again, so the two must stay in step.
const char* kScene = R"([
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "CanvasGroup"}],
     "children": [
       {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
                                      {"type": "Image", "imageType": 2, "fillAmount": 0.5}]},
       {"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 200]},
                                        {"type": "Image", "color": [0, 1, 0, 1]},
                                        {"type": "Shadow", "effectDistance": [4, -4]}]},
       {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [600, 100], "anchoredPosition": [0, -200]},
                                        {"type": "Text", "text": "CASH 10", "fontSize": 48}]},
       {"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [0, 300]},
                                         {"type": "RawImage", "texture": "generated:transition"}]}
     ]}
  ]}
])";

class RetainedDrawTest : public UiTest::UiScene {
 protected:
  // The renderer is added before the scene loads because Load runs a frame, which the recording
  // backend is then there to take.
  void SetUp() override {
    auto recording = std::make_unique<TestSupport::RecordingBackend>();
    // The plain pointer has to be taken before the move, which leaves `recording` empty. The
    // engine side owns the backend from then on, so the pointer is good only while the runner
    // lives.
    backend = recording.get();
    runner.engine().AddSubsystem<RenderSystem>(runner.engine(), std::move(recording));
    Load(kScene);
  }

  // Quads in draw order, four vertices to each texture: vertex i belongs to texture i / 4.
  // Comparison is exact, without tolerance, and a different order counts as a different picture.
  struct Drawn {
    std::vector<QuadVertex> vertices;
    std::vector<const Texture*> textures;  // one per quad
    bool operator==(const Drawn& other) const {
      // Equal sizes are settled first, which keeps the index within the other list in the loop
      // below.
      if (vertices.size() != other.vertices.size() || textures != other.textures) return false;
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QuadVertex &a = vertices[i], &b = other.vertices[i];
        if (!(a.position == b.position) || !(a.uv == b.uv) || a.color != b.color) return false;
      }
      return true;
    }
  };
  // What the renderer drew over the cameras in the last frame.
  Drawn Drew() const { return {backend->overlayVertices, backend->overlayTextures}; }
  // What it would draw from a fresh build of the UI.
  Drawn Fresh() {
    Drawn drawn;
    // This goes straight to the UI system and past the renderer, so nothing the renderer keeps
    // between frames can enter the result. It refills the fixture's one draw list.
    for (const UiQuad& quad : Draw().quads()) {
      // Quads clipped to nothing or fully clear are left out, and the match with the backend's
      // list depends on the renderer leaving out the same ones.
      if (quad.clip.width <= 0 || quad.clip.height <= 0 || quad.color.a <= 0) continue;
      for (int k = 0; k < 4; ++k)
        drawn.vertices.push_back({{quad.position[k].x, quad.position[k].y, 0}, quad.uv[k], QuadVertex::Pack(quad.color)});
      drawn.textures.push_back(quad.texture);
    }
    return drawn;
  }

  TestSupport::RecordingBackend* backend = nullptr;
};

TEST_F(RetainedDrawTest, EveryChangeOfAGraphicsLookReachesTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes pile up on one scene, so their order matters: the badge gets its colour, tint and
  // shadow changes while it is still enabled, and is switched off only near the end. A new case
  // must alter the picture left by those above it.
  const Case cases[] = {
      {"a colour", [&] { Get<Image>("Hud/Group/Badge").SetColor(Color(1, 0, 0, 1)); }},
      {"a button's tint", [&] { Get<Image>("Hud/Group/Badge").SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }},
      {"a fill", [&] { Get<Image>("Hud/Group/Bar").SetFillAmount(0.25f); }},
      {"an image's kind", [&] { Get<Image>("Hud/Group/Bar").SetType(Image::Type::Simple); }},
      {"a texture", [&] { Get<Image>("Hud/Group/Bar").SetTexture(TextureLibrary::Get("blob")); }},
      {"a text", [&] { Get<Text>("Hud/Group/Label").SetText("CASH 125"); }},
      {"a font size", [&] { Get<Text>("Hud/Group/Label").SetFontSize(30); }},
      {"a texture window", [&] { Get<RawImage>("Hud/Group/Window").SetUvRect(Rect(0.25f, 0.25f, 0.5f, 0.5f)); }},
      {"a shadow's offset", [&] { Get<Shadow>("Hud/Group/Badge").SetEffectDistance({8, -8}); }},
      {"a shadow's colour", [&] { Get<Shadow>("Hud/Group/Badge").SetEffectColor(Color(0, 0, 1, 0.5f)); }},
      {"a group's alpha", [&] { Get<CanvasGroup>("Hud/Group").SetAlpha(0.5f); }},
      {"a graphic switched off", [&] { Get<Image>("Hud/Group/Badge").SetEnabled(false); }},
      {"an object switched off", [&] { Find("Hud/Group/Label").SetActive(false); }},
  };
  runner.Step();
  for (const Case& c : cases) {
    // Drew returns copies, so this picture survives the next frame's recording.
    const Drawn before = Drew();
    c.change();
    runner.Step();
    // The first check proves that the case shows at all; without it, a change with no visible
    // effect would pass the second one too.
    EXPECT_FALSE(Drew() == before) << c.what << " changed what is drawn";
    EXPECT_TRUE(Drew() == Fresh()) << c.what;
    // Nothing changes before this second frame, so it is the one where kept quads may be drawn
    // again, and they must still be the new ones.
    runner.Step();
    EXPECT_TRUE(Drew() == Fresh()) << c.what << ", a frame later";
  }
}

// Objects switched on and off outside every canvas (footprints, pickups) leave the layout alone;
// in a canvas, or holding one, they lay it out again the same frame, both ways.
TEST_F(RetainedDrawTest, OnlyObjectsInOrAboveACanvasLayOutAgainWhenSwitched) {
  Scene& level = SceneManager::GetSceneAt(0);
  SceneObject& world = level.CreateObject("World");
  level.CreateObject("Footprint", &world.transform());
  SceneObject& holder = level.CreateObject("Holder");
  // From here the canvas is found under "Holder/Hud", and the holder is an object above a canvas
  // that has none itself.
  Find("Hud").transform().SetParent(&holder.transform(), false);
  // A frame runs after the move to the new parent so that the version read next already includes
  // it.
  runner.Step();
  const uint64_t version = ui->UiDrawVersion();
  // A parent and then its child, each off for a frame and on for a frame: four frames in which the
  // version may not move.
  for (SceneObject* outside : {&world, &Find("World/Footprint")}) {
    outside->SetActive(false);
    runner.Step();
    outside->SetActive(true);
    runner.Step();
  }
  EXPECT_EQ(ui->UiDrawVersion(), version) << "switched outside any canvas";
  EXPECT_TRUE(Drew() == Fresh());

  struct Case {
    const char* what;
    SceneObject* object;
    bool active;
  };
  // The cases come in pairs, each "on" undoing the "off" before it, so every pair starts from the
  // full picture. Reordering them could switch an object to the state it already has, and the
  // check for a changed picture would fail.
  const Case cases[] = {
      {"a graphic off", &Find("Holder/Hud/Group/Badge"), false}, {"a graphic on", &Find("Holder/Hud/Group/Badge"), true},
      {"the canvas off", &Find("Holder/Hud"), false},           {"the canvas on", &Find("Holder/Hud"), true},
      {"its holder off", &holder, false},                       {"its holder on", &holder, true},
  };
  for (const Case& c : cases) {
    const Drawn before = Drew();
    c.object->SetActive(c.active);
    runner.Step();
    EXPECT_FALSE(Drew() == before) << c.what << " changed what is drawn";
    EXPECT_TRUE(Drew() == Fresh()) << c.what;
  }
}

TEST_F(RetainedDrawTest, SettingWhatIsThereAlreadyIsNoChange) {
  runner.Step();
  const uint64_t version = ui->UiDrawVersion();
  Image& badge = Get<Image>("Hud/Group/Badge");
  // All three setters get the value already there: the badge's own colour, then the text and fill
  // given in the scene.
  badge.SetColor(badge.color());
  Get<Text>("Hud/Group/Label").SetText("CASH 10");
  Get<Image>("Hud/Group/Bar").SetFillAmount(0.5f);
  runner.Step();
  EXPECT_EQ(ui->UiDrawVersion(), version);
  EXPECT_TRUE(Drew() == Fresh());
  // Only the alpha differs, and the version is read with no frame run in between, so the setter's
  // effect must be visible at once. This also shows that the version is not simply standing still.
  badge.SetColor(Color(0, 1, 0, 0.5f));
  EXPECT_NE(ui->UiDrawVersion(), version);
}

}  // namespace
