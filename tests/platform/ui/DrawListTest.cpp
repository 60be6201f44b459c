#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// Back: a canvas drawn first. Front: drawn over it, with a group, a mask and a shadowed image.
const char* kScene = R"([
  {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "CanvasGroup", "alpha": 0.5},
                                     {"type": "RectMask2D"}],
     "children": [
       {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1000, 100]},
                                        {"type": "Image", "color": [1, 1, 1, 0.8]}],
        "children": [{"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
                                                      {"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image"}]}]},
       {"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 200]},
                                        {"type": "Image", "color": [0, 1, 0, 1]},
                                        {"type": "Shadow", "effectColor": [0, 0, 0, 0.5], "effectDistance": [4, -4]}]}
     ]}
  ]},
  {"name": "Back", "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}
  ]}
])";

class DrawListTest : public UiTest::UiScene {
 protected:
  void SetUp() override { Load(kScene); }
};

TEST_F(DrawListTest, CanvasesByOrderParentsBeforeChildrenWithGroupAlphaShadowsAndClip) {
  const UiDrawList& list = Draw();
  ASSERT_EQ(list.size(), 5u);
  const auto& q = list.quads();
  // The back canvas first, without its inactive object.
  EXPECT_EQ(q[0].color, Color(0, 0, 1, 1));
  // Group alphas multiply down the tree: 0.5 x 0.8, then x 0.5 again.
  EXPECT_FLOAT_EQ(q[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(q[2].color.a, 0.25f);
  // The shadow beneath its graphic, offset, in its own colour at the graphic's alpha.
  EXPECT_EQ(q[3].color, Color(0, 0, 0, 0.25f));
  EXPECT_EQ(q[3].position[0], q[4].position[0] + Vector2(4, -4));
  EXPECT_EQ(q[4].color, Color(0, 1, 0, 0.5f));
  // Everything under the mask is clipped to its rectangle on the screen; the back canvas is not.
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(q[i].clip.x, 240);
    EXPECT_EQ(q[i].clip.y, 660);
    EXPECT_EQ(q[i].clip.width, 600);
    EXPECT_EQ(q[i].clip.height, 600);
  }
  EXPECT_EQ(q[0].clip.width, UiDrawList::kNoClip.width);
}

TEST_F(DrawListTest, ClippedPartsTakeNoPresses) {
  // The panel reaches beyond the mask on both sides.
  EXPECT_EQ(ui->Raycast({300, 960}), &Get<Image>("Front/Group/Panel"));
  // Outside the mask the press falls through to the canvas beneath.
  EXPECT_EQ(ui->Raycast({100, 960}), &Get<Image>("Back/Floor"));
}

TEST_F(DrawListTest, HiddenThingsDrawNothing) {
  Get<CanvasGroup>("Front/Group").SetAlpha(0);
  Get<Image>("Back/Floor").SetEnabled(false);
  EXPECT_TRUE(Draw().empty());
  Get<CanvasGroup>("Front/Group").SetAlpha(1);
  Find("Front").SetActive(false);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(DrawListTest, ASteadyFrameDrawsTheSameQuads) {
  const std::vector<UiQuad> first(Draw().quads());
  runner.StepFrames(3);
  const UiDrawList& again = Draw();
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(again.quads()[i].position[c], first[i].position[c]);
}

// The layout is kept while nothing of the UI changes, and a world object's move is no such change;
// a UI object moved by code (a bar following the player on the screen), or its parent moved, is.
TEST_F(DrawListTest, AUiObjectMovedByCodeIsDrawnWhereItWentAndAWorldObjectsMoveChangesNothing) {
  const Vector2 before = Draw().quads()[4].position[0];
  SceneObject& world = SceneManager::GetSceneAt(0).CreateObject("Guard");
  runner.Step();
  world.transform().SetPosition({5, 0, 5});
  EXPECT_EQ(Draw().quads()[4].position[0], before);
  Transform& badge = Find("Front/Group/Badge").transform();
  badge.SetPosition(badge.position() + Vector3(30, -20, 0));
  EXPECT_EQ(Draw().quads()[4].position[0], before + Vector2(30, -20));
  Transform& group = Find("Front/Group").transform();
  group.SetLocalPosition(group.localPosition() + Vector3(-10, 0, 0));
  EXPECT_EQ(Draw().quads()[4].position[0], before + Vector2(20, -20)) << "moved with its parent";
}

}  // namespace
