#include "UiTestScene.h"
#include "platform/content/AssetStore.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

// A 500 x 200 strip in the middle of the screen (x 290..790, y 860..1060), filled at run time
// from a 100 x 100 cell template; and a column.
const char* kScene = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [500, 200]},
                                   {"type": "HorizontalLayoutGroup", "spacing": 10}]},
  {"name": "Column", "components": [{"type": "RectTransform", "sizeDelta": [200, 500], "anchoredPosition": [0, -600]},
                                    {"type": "VerticalLayoutGroup", "spacing": 20, "childAlignment": 1,
                                     "padding": [0, 0, 30, 0]}]}]}])";

class LayoutGroupTest : public UiTest::UiScene {
 protected:
  void SetUp() override {
    Load(kScene);
    assets.Write("prefabs/cell.json", R"({"objects": [{"name": "Cell", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]}]})");
    std::string error;
    cell = runner.engine().assets().Prefab("prefabs/cell.json", error);
    ASSERT_NE(cell, nullptr) << error;
  }
  SceneObject* cell = nullptr;
};

TEST_F(LayoutGroupTest, CellsMadeAtRunTimeLineUpInARow) {
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Instantiate(*cell, &Find("Canvas/Strip").transform()).GetComponent<RectTransform>());
  // The current cell is larger; its neighbours keep their places.
  cells[1]->transform().SetLocalScale({1.5f, 1.5f, 1});
  runner.Step();
  // 3 x 100 + 2 x 10 = 320 wide, centred in 500: from 290 + 90.
  const float lefts[3] = {380, 490, 600};
  for (int i = 0; i < 3; ++i) {
    const Rect onScreen = cells[static_cast<std::size_t>(i)]->ScreenRect();
    EXPECT_NEAR(onScreen.center().x, lefts[i] + 50, 1e-3f) << i;
    EXPECT_NEAR(onScreen.center().y, 960, 1e-3f) << i;
  }
  EXPECT_NEAR(cells[1]->ScreenRect().width, 150, 1e-3f);

  // A hidden cell leaves no gap.
  cells[0]->sceneObject().SetActive(false);
  runner.Step();
  EXPECT_NEAR(cells[1]->ScreenRect().center().x, 290 + 145 + 50, 1e-3f);
}

TEST_F(LayoutGroupTest, AColumnRunsTopDownFromItsPadding) {
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 2; ++i) cells.push_back(Instantiate(*cell, &Find("Canvas/Column").transform()).GetComponent<RectTransform>());
  // Read in the frame they were made: laid out on demand.
  const float top = 960 - 600 + 250 - 30;  // the column's top edge less the padding
  EXPECT_NEAR(cells[0]->ScreenRect().yMax(), top, 1e-3f);
  EXPECT_NEAR(cells[1]->ScreenRect().yMax(), top - 120, 1e-3f);
  EXPECT_NEAR(cells[0]->ScreenRect().center().x, 540, 1e-3f);
}

}  // namespace
