#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// A canvas with a badge pinned 20 x 30 units in from the top-right corner and a backdrop stretched
// over the whole canvas.
const char* kScene = R"([{
  "name": "Canvas",
  "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}],
  "children": [
    {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [1, 1], "sizeDelta": [200, 100], "anchoredPosition": [-20, -30]}]},
    {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0]}]}
  ]
}])";

class CanvasTest : public UiTest::UiScene {};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(CanvasTest, ScalesFromTheReferenceResolutionAndFollowsResizes) {
  Load(kScene);
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f},
      {540, 960, 0.5f, 0.5f},
      {1440, 2560, 0.5f, 4.0f / 3.0f},
      // A taller phone: with width matched the layout keeps its width and gains height.
      {1080, 2340, 0.0f, 1.0f},
      {1080, 2340, 1.0f, 2340.0f / 1920.0f},
      // A landscape window halfway: the geometric mean of the two ratios.
      {1920, 1080, 0.5f, std::sqrt(1920.0f / 1080.0f * 1080.0f / 1920.0f)},
  };
  auto& canvas = Get<Canvas>("Canvas");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " match " << c.match);
    Screen::SetSize(c.width, c.height);
    canvas.SetMatchWidthOrHeight(c.match);
    runner.Step();  // the next frame lays the canvas out for the new screen
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    ExpectRect(Get<RectTransform>("Canvas/Badge").ScreenRect(),
               Rect(w - 20 * c.scale - 200 * c.scale, h - 30 * c.scale - 100 * c.scale, 200 * c.scale, 100 * c.scale),
               "badge");
    ExpectRect(Get<RectTransform>("Canvas/Backdrop").ScreenRect(), Rect(0, 0, w, h), "backdrop");
    EXPECT_EQ(Get<RectTransform>("Canvas/Badge").anchoredPosition(), Vector2(-20, -30));
  }
}

TEST_F(CanvasTest, WorldPositionsAreScreenPixelsSoAChildsLocalPositionIsItsOffset) {
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Base", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}], "children": [
      {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]}]}]}]}])");
  for (int width : {1080, 540}) {
    Screen::SetSize(width, width * 16 / 9);
    runner.Step();
    const float scale = Get<Canvas>("Canvas").scaleFactor();
    Transform& base = Find("Canvas/Base").transform();
    Transform& knob = Find("Canvas/Base/Knob").transform();
    base.SetPosition({500, 800, 0});
    knob.SetPosition({560, 880, 0});
    // The knob's local position is its offset from the base, in canvas units.
    EXPECT_NEAR(knob.localPosition().x, 60 / scale, 1e-3f);
    EXPECT_NEAR(knob.localPosition().y, 80 / scale, 1e-3f);
    // A frame's layout keeps what code placed.
    runner.Step();
    EXPECT_NEAR(knob.position().x, 560, 1e-3f);
    EXPECT_NEAR(knob.position().y, 880, 1e-3f);
    const Rect onScreen = Get<RectTransform>("Canvas/Base/Knob").ScreenRect();
    EXPECT_NEAR(onScreen.center().x, 560, 1e-3f);
    EXPECT_NEAR(onScreen.width, 120 * scale, 1e-3f);
  }
}

TEST_F(CanvasTest, AnObjectShownAndMovedByCodeStaysWhereTheCodePutIt) {
  // As the joystick does: hidden in the file, shown and placed where the thumb lands.
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Circle", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "sizeDelta": [300, 300], "anchoredPosition": [150, 150]}]}]}])");
  Screen::SetSize(540, 960);
  runner.Step();
  SceneObject& circle = Find("Canvas/Circle");
  circle.SetActive(true);
  circle.transform().SetPosition({400, 700, 0});
  runner.StepFrames(2);
  EXPECT_EQ(Get<RectTransform>("Canvas/Circle").ScreenRect().center(), Vector2(400, 700));
}

TEST_F(CanvasTest, CanvasesDrawBySortingOrderThenSceneOrder) {
  Load(R"([
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}]},
    {"name": "First", "components": [{"type": "Canvas"}]},
    {"name": "Second", "components": [{"type": "Canvas"}], "children": [
      {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": -1}]}]}
  ])");
  std::vector<std::string> order;
  for (Canvas* canvas : ui->Canvases()) order.push_back(canvas->sceneObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Overlay", "First", "Second", "Top"}));
  Find("First").SetActive(false);
  EXPECT_EQ(ui->Canvases().size(), 3u);
}

}  // namespace
