/*
 * Loads and unloads scenes from a temporary assets folder and checks when the changes take effect
 * and how faults are worded. SetUp writes a build list and three small scene files, each with one
 * object carrying a HookRecorder, then starts an engine on that folder. SceneManager calls only
 * put in a request; the next Step carries it out, so the tests look at the state before and after
 * stepping. The last two tests replace files with broken ones and read the errors through
 * LogCapture and the engine's contentFault.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/HookRecorder.h"
#include "support/TempAssets.h"

using namespace Platform;
using TestSupport::HookRecorder;

namespace {

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HookRecorder::log = &log;
    // A scene's build index is its position in this list: game.json is 0, level1.json 1 and
    // level2.json 2.
    assets.Write("build.json", R"({"scenes": ["game.json", "level1.json", "level2.json"]})");
    assets.Write("game.json", R"({"objects": [{"name": "Game", "components": [{"type": "HookRecorder"}]}]})");
    assets.Write("level1.json", R"({"objects": [{"name": "One", "components": [{"type": "HookRecorder"}]}]})");
    assets.Write("level2.json", R"({"objects": [{"name": "Two", "components": [{"type": "HookRecorder"}]}]})");
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
    // The scene files name this type, and a type that is not registered makes a load fail, so it
    // must be registered before any scene is loaded.
    runner->engine().registry().Register<HookRecorder>("HookRecorder");
    ASSERT_TRUE(runner->engine().LoadBuildList());
  }
  void TearDown() override {
    // The engine goes first, while the log pointer is still set, so hooks run by its destruction
    // have a live vector to write to.
    runner.reset();
    HookRecorder::log = nullptr;
  }

  std::vector<std::string> log;
  TestSupport::TempAssets assets;
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(SceneManagerTest, LoadsCompleteInALaterFrameNeverInsideTheCall) {
  SceneManager::LoadScene(0, LoadSceneMode::Single);
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), nullptr);
  runner->Step();
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(SceneManager::GetSceneByBuildIndex(0)->isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  // Created at load, then started and run in the same frame.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"Game:Create", "Game:Enable", "Game:Start"}));
}

TEST_F(SceneManagerTest, AdditiveLoadsAndAsynchronousUnloads) {
  SceneManager::LoadScene(0, LoadSceneMode::Single);
  SceneManager::LoadScene(1, LoadSceneMode::Additive);
  // One step completes both requests, in the order they were made.
  runner->Step();
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1).buildIndex(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0) << "an additive load leaves the active scene";
  EXPECT_EQ(FindAll<HookRecorder>().size(), 2u);
  EXPECT_EQ(FindFirst<HookRecorder>()->sceneObject().name(), "Game");

  // FindAll follows scene order, so index 1 is the recorder of the scene loaded second.
  Ref<HookRecorder> one(FindAll<HookRecorder>()[1]);
  auto unload = SceneManager::UnloadSceneAsync(*SceneManager::GetSceneByBuildIndex(1));
  EXPECT_FALSE(unload->isDone());
  EXPECT_TRUE(one);
  runner->Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(one);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "One:Destroy"), log.end());
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsObjectsKeptAcrossScenes) {
  SceneManager::LoadScene(0, LoadSceneMode::Single);
  runner->Step();
  Ref<SceneObject> game(SceneManager::GetSceneAt(0).rootObjects()[0]);
  KeepAcrossScenes(*game);
  SceneManager::LoadScene(2, LoadSceneMode::Single);
  runner->Step();
  EXPECT_TRUE(game);
  // The kept object lives on without its old scene being counted.
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
  // One recorder is on the kept Game object, the other on Two from the new scene.
  EXPECT_EQ(FindAll<HookRecorder>().size(), 2u);
}

TEST_F(SceneManagerTest, ABadBuildIndexOrBrokenFileIsReportedAndLoadsNothing) {
  // The build list is already loaded and still names this file; its content is read only when the
  // scene loads, so the fault shows up then.
  assets.Write("level2.json", R"({"objects": [{"name": "Two", "components": [{"type": "Nope"}]}]})");
  LogCapture capture;
  SceneManager::LoadScene(7, LoadSceneMode::Additive);
  // The bad index before it does not stop this request from being handled, as both errors are
  // expected after one step.
  SceneManager::LoadScene(2, LoadSceneMode::Additive);
  runner->Step();
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_TRUE(capture.HasError("build index 7"));
  EXPECT_TRUE(capture.HasError("level2.json: /objects/0/components/0/type: unknown component type \"Nope\""));
  // The first fault stays for the app to show or to end a tool run with.
  EXPECT_EQ(runner->engine().contentFault().rfind("LoadScene: build index 7", 0), 0u) << runner->engine().contentFault();
}

// A scene file the build list names but the assets folder lacks is reported as the build list's
// entry, the thing to mend; entries that are empty or leave the assets folder are refused with it.
TEST_F(SceneManagerTest, TheBuildListsEntriesAreCheckedAndNamedWithTheirPlace) {
  assets.Write("build.json", R"({"scenes": ["game.json", "levels/missing.json"]})");
  // Succeeds although a named file is missing: that is found out only when the scene is loaded.
  ASSERT_TRUE(runner->engine().LoadBuildList());
  LogCapture capture;
  SceneManager::LoadScene(1, LoadSceneMode::Additive);
  runner->Step();
  EXPECT_EQ(runner->engine().contentFault(),
            "build.json: /scenes/1: levels/missing.json cannot be opened in " + assets.root());

  // An entry is JSON text with its own quotes, placed second in the list, hence /scenes/1 in each
  // error. "levels/../../x.json" goes down one folder and up two, ending one above the assets
  // folder.
  struct Case {
    const char* entry;
    const char* error;
  } cases[] = {
      {R"("")", "build.json: /scenes/1: expected a file name below the assets folder, found an empty name"},
      {R"("../game.json")", "build.json: /scenes/1: \"../game.json\" leaves the assets folder"},
      {R"("levels/../../x.json")", "build.json: /scenes/1: \"levels/../../x.json\" leaves the assets folder"},
      {R"("/etc/passwd")", "build.json: /scenes/1: \"/etc/passwd\" is not below the assets folder"},
      {R"("levels/")", "build.json: /scenes/1: \"levels/\" names a folder, not a file"},
  };
  for (const Case& c : cases) {
    assets.Write("build.json", std::string(R"({"scenes": ["game.json", )") + c.entry + "]}");
    // An error left from the previous case must not be able to satisfy this one.
    capture.Clear();
    EXPECT_FALSE(runner->engine().LoadBuildList()) << c.entry;
    EXPECT_TRUE(capture.HasError(c.error)) << c.entry;
  }
}

}  // namespace
