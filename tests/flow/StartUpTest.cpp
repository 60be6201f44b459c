/*
 * Loads the game scene headless and checks what its first frame leaves behind: the root injection
 * context, the current game state, the running timer and the player layer mask. Load opens the
 * scenes of a given asset folder without running a frame. Start does so with the real assets, runs
 * the first frame and then finds the start component, through whose context the tests reach
 * everything else. The failing start-up uses Load alone, because there the first frame itself
 * throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Timer.h"
#include "core/injection/Injector.h"
#include "core/injection/NotFoundError.h"
#include "core/support/HandlerProbe.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GameLoadState.h"
#include "flow/states/GameStateManager.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/config/GameConfig.h"

namespace Game {
namespace {

using Journal = std::vector<std::string>;

// The game scene loaded headless and its first frame run, as the game starts.
class StartUpTest : public ::testing::Test {
 protected:
  void Load(const std::string& assetsRoot) {
    game = std::make_unique<TestSupport::GameRun>(data.root(), assetsRoot);
    // A borrowed pointer into game, which has to be fetched again whenever game is replaced.
    runner = game->runner.get();
    game->Open();
  }
  void Start() {
    Load("assets");
    runner->Step();
    // Looked up after the step, since the context checked below is built during that first frame.
    start = Platform::FindFirst<GameStartBehaviour>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->Context(), nullptr);
  }

  // Declared before game, so the folder is still there while the run is being destroyed.
  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
  Platform::HeadlessRunner* runner = nullptr;
  GameStartBehaviour* start = nullptr;
};

TEST_F(StartUpTest, TheFirstFrameBuildsTheRootContextAndLeavesTheGameLoading) {
  Start();
  Injection::Context& context = *start->Context();
  std::vector<std::type_index> types;
  for (const auto& entry : context.entries()) types.push_back(entry.type);
  // Comparing whole vectors fixes the order as well as the set of entries, so adding, dropping or
  // moving a registration means changing this list.
  EXPECT_EQ(types, (std::vector<std::type_index>{typeid(Injection::Context), typeid(GameManager),
                                                 typeid(States::GameStateManager), typeid(Injection::Injector),
                                                 typeid(Platform::Transform), typeid(GameStartBehaviour),
                                                 typeid(GameView), typeid(Core::Timer), typeid(Config::GameConfig),
                                                 typeid(GameModel)}));
  EXPECT_EQ(&context.Get<GameStartBehaviour>(), start);
  // The initialize state has already moved on inside its own Initialize.
  EXPECT_NE(dynamic_cast<States::GameLoadState*>(context.Get<States::GameStateManager>().Current()), nullptr);
  EXPECT_FALSE(context.Get<Config::GameConfig>().ParamsMap.empty());
}

TEST_F(StartUpTest, TheStartComponentDrivesTheTimer) {
  Start();
  Journal journal;
  // The three probes write to one journal, which is what makes the order of tick and post tick
  // within a frame visible.
  Core::Testing::HandlerProbe tick{"tick", journal}, late{"late", journal}, second{"second", journal};
  auto& timer = start->Context()->Get<Core::Timer>();
  timer.TICK += tick.handler();
  timer.POST_TICK += late.handler();
  timer.ONE_SECOND_TICK += second.handler();
  runner->StepFrames(2);
  EXPECT_EQ(journal, (Journal{"tick", "late", "tick", "late"}));
  journal.clear();
  // A second of frames on the simulated clock crosses one whole second of the system clock.
  runner->StepFrames(60);
  // Only counts are compared: 60 frames cross one whole second wherever they begin, but the frame
  // in which that happens depends on the frames run before.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick"), 60);
}

TEST_F(StartUpTest, PlayerLayerIsTheMaskOfTheLayerNamedPlayer) {
  Start();
  GameView& view = start->Context()->Get<GameView>();
  // A mask, not an index: layer 8 gives 256. The second check reads it twice to see that repeated
  // calls agree.
  EXPECT_EQ(view.PlayerLayer(), 1 << 8);
  EXPECT_EQ(view.PlayerLayer(), view.PlayerLayer());
}

TEST_F(StartUpTest, WithoutAGameViewTheGameDoesNotStart) {
  TestSupport::TempAssets assets;
  assets.Write("build.json", R"({ "scenes": ["scenes/game.json"] })");
  // The start object carries its start component and nothing else, so the lookup of the view has
  // to fail.
  assets.Write("scenes/game.json", R"({ "objects": [ { "name": "Game", "components": [ { "type": "GameStartBehaviour" } ] } ] })");
  Load(assets.root());
  try {
    runner->Step();
    FAIL() << "start-up must fail when the start object has no GameView";
  } catch (const Injection::NotFoundError& error) {
    std::string what = error.what();
    // The message has to name GameManager besides the missing GameView, so that it tells more than
    // the absent type alone.
    EXPECT_NE(what.find("Game::GameView"), std::string::npos) << what;
    EXPECT_NE(what.find("Game::GameManager"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace Game
