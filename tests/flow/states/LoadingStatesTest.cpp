/*
 * Takes the game through its load, play and unload states and checks what each switch does to the
 * scenes, the model, the menus and the list of stages that had a bonus choice. A test writes a
 * record if it needs one and starts a run, whose first step ends in the load state; a further step
 * brings in the level and enters play. Closing a level leads through the unload state back to the
 * load state. Store has to come before Start, because the record is read during that first step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/states/GameLoadState.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "flow/states/GameUnloadState.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/ui/RawImage.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/states/PlayerLiveState.h"
#include "services/GameplayAnalytics.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace Game::States {
namespace {

class LoadingStatesTest : public ::testing::Test {
 protected:
  // The record the next run finds in the store.
  void Store(const std::string& record) {
    // Uses a store of its own and saves it to disk, where the run started afterwards picks the
    // record up.
    Platform::FixedWallClock clock(0);
    Platform::PreferencesStore store(data.root(), clock);
    store.SetString(GameModel::kStoreKey, record);
    store.Save();
  }
  // Starts the game, the game scene's bonus choice holding the stages that had theirs.
  void Start(std::vector<int> bonusWasOnLevels = {}) {
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    // Set after the first step, once the instance exists, and before the next one, in which the
    // load state decides about the bonus.
    BonusCore::instance->bonusWasOnLevels = std::move(bonusWasOnLevels);
  }
  // The player's opening strike leaves his live state's handler on the timer until it is over; a
  // level that ends during it is not one a player can reach (the main menu comes first).
  void PlayPastTheOpeningStrike() {
    // The limit turns a strike that never ends into a failure instead of an endless loop. The
    // player is tested for null because the manager may not have one yet.
    for (int frame = 0; frame < 600; ++frame) {
      auto* player = Context().Get<GameManager>().Player();
      if (player && dynamic_cast<Player::States::PlayerLiveState*>(player->stateManager().Current())) return;
      game->runner->Step();
    }
    FAIL() << "the opening strike does not end";
  }
  Injection::Context& Context() { return *game->start()->Context(); }
  GameStateManager& Manager() { return Context().Get<GameStateManager>(); }
  template <class T>
  T* Current() {
    // Null when the manager is in some other state, so it serves both as a check and as access to
    // the state.
    return dynamic_cast<T*>(Manager().Current());
  }

  // Separate from game, so a test can end one run and start another on the same folder.
  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST(GameLoadStateTest, ABonusIsOfferedBeforeTheFirstFourthSeventhAndTenthStageOnce) {
  for (int p = -2; p <= 12; ++p) {
    SCOPED_TRACE(p);
    // Progress counts from 0 but the list holds stage numbers from 1: progress 3 is stage 4, so a
    // list with 4 in it blocks the offer, while {3, 5} holds only its neighbours and does not. The
    // range runs past both ends, and 12, the next multiple of three, must get no offer.
    const bool bonusStage = p == 0 || p == 3 || p == 6 || p == 9;
    EXPECT_EQ(GameLoadState::OffersBonus(p, {}), bonusStage);
    EXPECT_FALSE(GameLoadState::OffersBonus(p, {p + 1})) << "a stage that had its choice gets no second one";
    EXPECT_EQ(GameLoadState::OffersBonus(p, {p, p + 2}), bonusStage);
  }
}

TEST_F(LoadingStatesTest, TheLoadStateWaitsForTheLevelThenOffersTheBonusAndPlays) {
  // Progress 3 means the fourth stage, which has a bonus choice, and no earlier choice is listed.
  // The load state should therefore add 4 to the list and open the bonus menu in place of the main
  // menu.
  Store(R"({"MaxHealth":3,"Health":3,"LevelProgress":3,"Level":1,"World":1})");
  Start();
  GameLoadState* load = Current<GameLoadState>();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(&Context().Get<GameModel>(), load->model.get());
  EXPECT_EQ(BonusCore::instance->player, load->model);
  EXPECT_EQ(CustomAnalytics::GameplayAnalytics::Instance().currentLevelId, 1);
  EXPECT_EQ(CustomAnalytics::GameplayAnalytics::Instance().currentLoopId, 1);
  EXPECT_EQ(Platform::SceneManager::sceneCount(), 1) << "the level scene is only asked for";

  game->runner->Step();
  ASSERT_NE(Current<GamePlayState>(), nullptr);
  EXPECT_EQ(&Context().Get<LevelView>(), LevelView::instance.Get());
  EXPECT_EQ(BonusCore::instance->bonusWasOnLevels, (std::vector<int>{4}));
  EXPECT_TRUE(UI::GameHud::instance->bonusMenu->activeSelf());
  EXPECT_FALSE(UI::GameHud::instance->mainMenu->activeSelf());
}

TEST_F(LoadingStatesTest, AStageThatHadItsChoiceStartsAtTheMainMenu) {
  Store(R"({"MaxHealth":3,"Health":3,"LevelProgress":3,"Level":1})");
  // Stage 4 is already listed, so the same progress as in the test before brings no offer, and the
  // list must come out without a second 4.
  Start({1, 4});
  game->runner->Step();
  ASSERT_NE(Current<GamePlayState>(), nullptr);
  EXPECT_EQ(BonusCore::instance->bonusWasOnLevels, (std::vector<int>{1, 4}));
  EXPECT_FALSE(UI::GameHud::instance->bonusMenu->activeSelf());
  EXPECT_TRUE(UI::GameHud::instance->mainMenu->activeSelf());
}

TEST_F(LoadingStatesTest, AStoredLevelThatNamesNoLevelSceneIsReportedAndTheFirstLevelLoaded) {
  // The build holds the game scene and ten levels; 0 would be a second copy of the game scene.
  for (int stored : {0, 11, 17, -1}) {
    SCOPED_TRACE(stored);
    Store(R"({"MaxHealth":3,"Health":3,"Level":)" + std::to_string(stored) + "}");
    // Must be in place before Start, because the error is logged while the first frame runs.
    Platform::LogCapture log;
    Start();
    EXPECT_TRUE(log.HasError("the stored level " + std::to_string(stored) + " names no level scene"))
        << (log.Errors().empty() ? "no error" : log.Errors()[0]);
    EXPECT_EQ(Current<GameLoadState>()->model->Level, 1);
    EXPECT_EQ(CustomAnalytics::GameplayAnalytics::Instance().currentLevelId, 1);
    game->runner->Step();
    ASSERT_NE(Current<GamePlayState>(), nullptr);
    EXPECT_NE(Platform::SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(Platform::SceneManager::sceneCount(), 2);
    // Ends the run before the next pass writes its record to the same folder.
    game.reset();
  }
}

TEST_F(LoadingStatesTest, WithOnlyTheGameSceneLoadedTheUnloadStateMovesOnInItsFirstLatePass) {
  Start();
  game->runner->Step();
  ASSERT_NE(Current<GamePlayState>(), nullptr);
  PlayPastTheOpeningStrike();
  // Takes the level scene away by hand and steps once to let that finish, so that the unload state
  // entered below finds nothing left to unload.
  Platform::SceneManager::UnloadSceneAsync(Platform::SceneManager::GetSceneAt(1));
  game->runner->Step();
  ASSERT_EQ(Platform::SceneManager::sceneCount(), 1);

  Manager().SwitchToState(std::make_shared<GameUnloadState>());
  UI::GameTransitionView& transition = *Context().Get<GameView>().GameTransitionHud;
  EXPECT_TRUE(transition.sceneObject().activeSelf());
  EXPECT_EQ(transition.ImgTransition->uvRect(), Platform::Rect(0, 0, 0, 0)) << "the screen is covered";
  game->runner->Step();
  EXPECT_NE(Current<GameLoadState>(), nullptr);
  // Still one scene, because the load state has only just been entered and its level arrives a
  // step later.
  EXPECT_EQ(Platform::SceneManager::sceneCount(), 1);
}

TEST_F(LoadingStatesTest, AClosedLevelIsUnloadedAndTheReusedLoadStateInstallsAFreshModel) {
  Start();
  GameLoadState* load = Current<GameLoadState>();
  game->runner->Step();
  ASSERT_NE(Current<GamePlayState>(), nullptr);
  // Holding the old model keeps its memory in use, so the new model cannot land at the same
  // address and the later comparison of pointers means something.
  std::shared_ptr<GameModel> first = load->model;
  // A Ref turns false once its object is destroyed, which is how the test sees that the level has
  // gone.
  Platform::Ref<LevelView> firstLevel = LevelView::instance;
  PlayPastTheOpeningStrike();

  // Win switches to the unload state within the call, so no step is needed before the check.
  UI::GameHud::instance->Win(false);
  ASSERT_NE(Current<GameUnloadState>(), nullptr);
  game->runner->Step();
  EXPECT_FALSE(firstLevel) << "the level scene is gone";
  EXPECT_EQ(Platform::SceneManager::sceneCount(), 1);
  EXPECT_EQ(Current<GameLoadState>(), load) << "the load state is made once and reused";
  EXPECT_NE(load->model, first);
  // The context has to hand out the new model as well, or whatever is injected from it would go on
  // using the closed level's one.
  EXPECT_EQ(&Context().Get<GameModel>(), load->model.get());
  game->runner->Step();
  ASSERT_NE(Current<GamePlayState>(), nullptr);
  EXPECT_TRUE(LevelView::instance);
  EXPECT_EQ(&Context().Get<LevelView>(), LevelView::instance.Get());
}

}  // namespace
}  // namespace Game::States
