/*
 * Drives one guard through a headless engine and reads the layer its two body parts are on,
 * because showing and hiding are moves between layers. The fixture writes a build list and a guard
 * prefab to temporary assets, then instantiates the guard in an empty scene. Tests alternate calls
 * to the visualizer with stepped frames, since the hide after the start and the linger depend on
 * elapsed time. ExpectShown compares the visualizer's own answer with the layers, so the two have
 * to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemy/EnemyComponents.h"
#include "platform/content/AssetStore.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/TempAssets.h"
#include "units/EnemyVisualizer.h"

namespace {

// The shown layer differs from the level's own layer 9, so a body nobody has touched yet can be
// told from one that was shown.
constexpr int kDrawn = 8;
constexpr int kHidden = 12;
constexpr int kLevelLayer = 9;

// A guard whose body is a static part and a rigged part, each on a child of its own.
constexpr const char* kGuard = R"({"objects": [{"name": "Guard", "layer": 9, "components": [
    {"type": "EnemyVisualizer", "myMeshes": ["@Guard/Gun:MeshRenderer"], "myRenders": ["@Guard/Body:SkinnedMeshRenderer"]}],
  "children": [
    {"name": "Gun", "layer": 9, "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
    {"name": "Body", "layer": 9, "components": [{"type": "SkinnedMeshRenderer", "mesh": "capsule"}]}]}]})";

class EnemyVisualizerTest : public ::testing::Test {
 protected:
  // Quarter-second frames keep the linger's count of frame time exact.
  static constexpr float kFrame = 0.25f;

  EnemyVisualizerTest() {
    assets.Write("build.json", R"({"scenes": ["level.json"]})");
    assets.Write("prefabs/guard.json", kGuard);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    options.frameSeconds = kFrame;
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Platform::RegisterRenderComponents(engine().registry());
    Game::RegisterEnemyComponents(engine().registry());
    // ASSERT macros return from the function, which a constructor does not allow, so a failure
    // here is recorded and the set-up goes on.
    EXPECT_TRUE(engine().LoadBuildList());
    engine().CreateEmptyScene("Level");
    std::string error;
    Platform::SceneObject* prefab = engine().assets().Prefab("prefabs/guard.json", error);
    EXPECT_NE(prefab, nullptr) << error;
    guard = &Platform::Instantiate(*prefab);
    visualizer = guard->GetComponent<EnemyVisualizer>();
  }

  Platform::Engine& engine() { return runner->engine(); }

  // The layer both parts of the body are on, or -1 when they differ.
  int BodyLayer() const {
    const int gun = guard->transform().Find("Gun")->sceneObject().layer();
    const int body = guard->transform().Find("Body")->sceneObject().layer();
    // A body switched halfway gives -1, which equals neither expected layer, so ExpectShown fails
    // for both states.
    return gun == body ? gun : -1;
  }
  void ExpectShown(bool shown, const char* when = "") const {
    SCOPED_TRACE(when);
    EXPECT_EQ(visualizer->IsVisible(), shown);
    EXPECT_EQ(BodyLayer(), shown ? kDrawn : kHidden);
  }

  // Declared before the runner and so destroyed after it: the folder outlives the engine that
  // reads from it.
  TestSupport::TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  Platform::SceneObject* guard = nullptr;
  EnemyVisualizer* visualizer = nullptr;
};

// Past the hide that follows the start.
void Started(Platform::HeadlessRunner& runner) { runner.StepFrames(2); }

TEST_F(EnemyVisualizerTest, TheBodyIsHiddenATenthOfARealSecondAfterTheStartWhateverTheTimeScale) {
  Platform::Time::SetTimeScale(0);
  runner->Step(0.05f);
  // The wait counts from the first frame: 0.09 s after it the parts are untouched, and 0.09 + 0.02
  // = 0.11 s after it they are hidden.
  runner->Step(0.09f);
  EXPECT_EQ(BodyLayer(), kLevelLayer) << "as the level placed it";
  EXPECT_FALSE(visualizer->IsVisible());
  runner->Step(0.02f);
  ExpectShown(false);
}

TEST_F(EnemyVisualizerTest, BeforeANoticeTheBodyIsShownExactlyWhileThePlayerPerceivesIt) {
  Started(*runner);
  ExpectShown(false);
  visualizer->MeshActions(true, false);
  ExpectShown(true);
  runner->StepFrames(20);
  ExpectShown(true);
  visualizer->MeshActions(false, false);
  // The hide is checked one frame after the loss, while the show above is checked with no frame in
  // between.
  runner->Step();
  ExpectShown(false, "no linger without a notice");
}

TEST_F(EnemyVisualizerTest, AfterANoticeTheBodyLingersForTwoSecondsOfFrameTimeEachTimeThePlayerLosesIt) {
  Started(*runner);
  visualizer->ISeePlayer();
  visualizer->MeshActions(true, false);
  // One second in view before the loss, so a linger counted from the notice would end too early
  // for the checks below.
  runner->StepFrames(4);

  visualizer->MeshActions(false, false);
  // 7 x 0.25 = 1.75 s keeps the body shown; the eighth frame reaches exactly 2 s and hides it.
  runner->StepFrames(7);
  ExpectShown(true, "1.75 s after the loss");
  runner->Step();
  ExpectShown(false, "2 s after the loss");
  runner->StepFrames(4);
  ExpectShown(false, "it stays hidden");

  // Found again, then lost after a while: a full linger again.
  visualizer->MeshActions(true, false);
  runner->StepFrames(3);
  visualizer->MeshActions(false, false);
  runner->StepFrames(7);
  ExpectShown(true);
  runner->Step();
  ExpectShown(false);

  // Time scaled to nothing does not wear the linger down.
  visualizer->MeshActions(true, false);
  runner->Step();
  visualizer->MeshActions(false, false);
  Platform::Time::SetTimeScale(0);
  runner->StepFrames(20);
  ExpectShown(true);
}

TEST_F(EnemyVisualizerTest, ADeadEnemyIsShownWhateverThePlayerPerceives) {
  // One guard serves both passes, so the unnoticed pass goes first: nothing here takes a notice
  // back.
  for (bool noticed : {false, true}) {
    SCOPED_TRACE(noticed ? "after a notice" : "never noticed");
    Started(*runner);
    // The pass before left the guard dead.
    visualizer->alive = true;
    if (noticed) visualizer->ISeePlayer();
    visualizer->MeshActions(false, false);
    visualizer->alive = false;
    visualizer->MeshActions(true, false);
    visualizer->MeshActions(false, false);
    // 12 x 0.25 = 3 s, longer than the two-second linger, so a body that was merely lingering
    // would be hidden by now.
    runner->StepFrames(12);
    ExpectShown(true);
  }
}

}  // namespace
