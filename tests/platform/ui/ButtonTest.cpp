/*
 * Plays pointer frames against buttons and checks when a click happens, what it calls and which
 * object takes the press. Each test loads a JSON scene whose onClick entries name methods of a
 * small behaviour; those methods append to a global list, while a listener added in code counts
 * clicks. The methods are registered before the scene is loaded, because a call to an unregistered
 * method makes the load fail. The closing test feeds in such malformed calls and looks for the
 * error each one logs.
 */
#include "UiTestScene.h"
#include "platform/base/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickMethods.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// Holds "object.method" entries in call order. The object's name is part of each entry so that a
// test can tell a clone's call from the original's. Shared by the tests, hence cleared in SetUp.
std::vector<std::string> gCalls;

// Stands for a game panel whose methods a scene binds to buttons.
class Menu final : public Behaviour {
 public:
  void StartGame() { gCalls.push_back(sceneObject().name() + ".StartGame"); }
  void Open(bool open) { gCalls.push_back(sceneObject().name() + (open ? ".Open(true)" : ".Open(false)")); }
};

// The start button (x 340..740, y 860..1060) with a label over it; a panel beside it that a test
// can move over it.
const char* kScene = R"([
  {"name": "Menu", "components": [{"type": "Menu"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Menu:Menu", "method": "StartGame"},
                                     {"target": "@Menu", "method": "Open", "argument": true},
                                     {"target": "@Canvas/Hint", "method": "SetActive", "argument": false}]}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "START"}]}]},
    {"name": "Hint", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [1000, 0]},
                                     {"type": "Image", "color": [0, 0, 0, 0]}]}
  ]}
])";

// The middle of the start button: (340 + 740) / 2 = 540 and (860 + 1060) / 2 = 960. The point
// below shares its x and lies 240 above the top edge.
const Vector2 kInside{540, 960};
const Vector2 kOutside{540, 1300};

class ButtonTest : public UiTest::UiScene {
 protected:
  void SetUp() override {
    gCalls.clear();
    runner.engine().registry().Register<Menu>("Menu");
    ClickMethods::Register<Menu>("StartGame", &Menu::StartGame);
    ClickMethods::Register<Menu>("Open", &Menu::Open);
    Load(kScene);
    // Added after loading, since the button does not exist before. It counts separately from
    // gCalls, so both ways of binding a click are watched.
    start().onClick().AddListener([this] { ++clicks; });
  }
  Button& start() { return Get<Button>("Canvas/Start"); }

  // Runs one frame per step: the pointer held (true) or up (false) at the given point.
  void Script(std::initializer_list<std::pair<bool, Vector2>> frames) {
    // A press or release is the change from one frame to the next, so a click needs at least a
    // true frame and then a false one. The last state carries over: a following Script call can
    // continue a press begun in this one.
    for (auto [down, at] : frames) {
      runner.SetPointer(down, at);
      runner.Step();
    }
  }

  int clicks = 0;
};

TEST_F(ButtonTest, APressAndReleaseInsideClicksOnce) {
  // The second held frame and the second released frame would show up as extra clicks if either
  // state fired again.
  Script({{true, kInside}, {true, kInside}, {false, kInside}, {false, kInside}});
  EXPECT_EQ(clicks, 1);
  // The scene's calls run first, in order, then the listeners added in code.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Menu.StartGame", "Menu.Open(true)"}));
  // The third bound call goes to the object's own SetActive, which leaves no entry in gCalls; its
  // effect is checked instead.
  EXPECT_FALSE(Find("Canvas/Hint").activeSelf());
}

TEST_F(ButtonTest, APressThatLeavesTheButtonDoesNotClick) {
  // The press is split over several one-frame scripts so that the button's state can be read while
  // the pointer is still down.
  Script({{true, kInside}});
  EXPECT_TRUE(start().isPressed());
  EXPECT_EQ(Get<Image>("Canvas/Start").tint(), start().pressedColor()) << "pressed look while held over it";
  Script({{true, kOutside}});
  EXPECT_FALSE(start().isPressed());
  EXPECT_EQ(Get<Image>("Canvas/Start").tint(), start().normalColor());
  Script({{false, kOutside}});
  EXPECT_EQ(clicks, 0);

  // Nor does one that starts elsewhere and ends on it.
  Script({{true, kOutside}, {true, kInside}, {false, kInside}});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(gCalls.empty());

  // Sliding off and back on before letting go still clicks.
  Script({{true, kInside}, {true, kOutside}, {true, kInside}, {false, kInside}});
  // The first click of this test: the two presses above left the count at 0.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
  // Script gives each frame a single pointer state and cannot fit a press and its release into
  // one. The pointer is therefore fed directly, and the clock and engine are stepped by hand.
  PointerState& pointer = runner.engine().pointer();
  pointer.BeginFrame();
  pointer.Press(kInside);
  pointer.Release(kInside);
  runner.clock().Advance(1.0f / 60);
  runner.engine().Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WhatLiesAboveDecidesWhereAPressGoes) {
  // A transparent panel over the button catches the press.
  Get<RectTransform>("Canvas/Panel").SetAnchoredPosition({0, 0});
  // Moved to the middle, the 300 x 300 panel spans x 390..690 and y 810..1110 and so covers the
  // pressed point. It comes after the button in the scene and lies above it.
  Script({{true, kInside}, {false, kInside}});
  EXPECT_EQ(clicks, 0);

  // Unless its group lets presses through.
  auto& group = Find("Canvas/Panel").AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  Script({{true, kInside}, {false, kInside}});
  EXPECT_EQ(clicks, 1);

  // A group above the button that forbids interaction, a switched-off button, a hidden one.
  auto& parentGroup = Find("Canvas").AddComponent<CanvasGroup>();
  // Each obstacle is lifted before the next is tried, so every press below meets just one.
  parentGroup.SetInteractable(false);
  Script({{true, kInside}, {false, kInside}});
  parentGroup.SetInteractable(true);
  start().SetInteractable(false);
  Script({{true, kInside}, {false, kInside}});
  start().SetInteractable(true);
  Find("Canvas/Start").SetActive(false);
  Script({{true, kInside}, {false, kInside}});
  // Still the one click from the step above; none of the three presses added to it.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClonedButtonCallsItsOwnCopy) {
  assets.Write("prefabs/card.json", R"({"objects": [{"name": "Card", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Menu"},
    {"type": "Button", "onClick": [{"target": "@.:Menu", "method": "StartGame"}]}]}]})");
  std::string error;
  SceneObject* card = runner.engine().assets().Prefab("prefabs/card.json", error);
  ASSERT_NE(card, nullptr) << error;
  // The call's target "@." means the button's own object, so in the copy it has to lead to the
  // copy's Menu and not to the prefab's.
  SceneObject& copy = Instantiate(*card, &Find("Canvas").transform());
  copy.SetName("Copy");
  copy.GetComponent<RectTransform>()->SetAnchoredPosition({0, -600});  // clear of the start button
  // The layout runs with the frame; the rectangle is read after it.
  runner.Step();
  const Rect onScreen = copy.GetComponent<RectTransform>()->ScreenRect();
  // The centre is (540, 960 - 600) = (540, 360), and half of 200 off each axis gives the corner
  // (440, 260).
  EXPECT_EQ(onScreen, Rect(440, 260, 200, 200));
  Script({{true, onScreen.center()}, {false, onScreen.center()}});
  EXPECT_EQ(gCalls, std::vector<std::string>{"Copy.StartGame"});
}

TEST_F(ButtonTest, BadCallsRefuseTheFile) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {R"({"target": "@Menu:Menu", "method": "Quit"})", "no click method \"Quit\" is registered for \"@Menu:Menu\""},
      {R"({"target": "@Menu:Menu", "method": "Open"})", "\"Open\" takes a boolean; give it as \"argument\""},
      {R"({"target": "@Menu:Menu", "method": "Open", "argument": 1})", "\"Open\" takes a boolean, found a number"},
      {R"({"target": "@Menu:Menu", "method": "StartGame", "argument": true})", "takes no argument"},
      {R"({"target": "@Nowhere", "method": "StartGame"})", "names no object of this file"},
      {R"({"target": "@Menu", "method": "StartGame", "when": 1})", "/onClick/0/when: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Each call is wrapped in an otherwise valid scene, so the call alone can be the reason for
    // refusal.
    assets.Write("bad.json", std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "Menu"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)") + c.call + "]}]}]}");
    assets.Write("build.json", R"({"scenes": ["bad.json"]})");
    ASSERT_TRUE(runner.engine().LoadBuildList());
    // Starts before the load and lasts through the frame after it, so an error logged in either is
    // caught.
    LogCapture log;
    SceneManager::LoadScene(0);
    runner.Step();
    EXPECT_TRUE(log.HasError("bad.json")) << (log.Errors().empty() ? "no error" : log.Errors()[0]);
    EXPECT_TRUE(log.HasError(c.error)) << (log.Errors().empty() ? "no error" : log.Errors()[0]);
  }
}

}  // namespace
