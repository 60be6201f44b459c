#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/states/GameLoadState.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsEvents.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

// The main menu's start control and the lose screen's retry control, at the reference screen.
const Vector2 kStart{540, 460};
const Vector2 kRetry{540, 830};

std::string StoredFile(const std::string& dataDir) {
  std::string text, error;
  Platform::ReadStorageFile(dataDir + "/" + Platform::PreferencesStore::kFileName, text, error);
  return text;
}

class GameCycleTest : public ::testing::Test {
 protected:
  Game::States::GameState* State() {
    return game->start()->Context()->Get<Game::States::GameStateManager>().Current();
  }
  template <class T>
  bool In() {
    return dynamic_cast<T*>(State()) != nullptr;
  }
  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Platform::SceneObject& HudObject(const std::string& path) {
    Platform::SceneObject* found = Hud().sceneObject().scene().Find("HUD/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  std::string Label(const std::string& path) { return HudObject(path).GetComponent<Platform::Text>()->text(); }
  // Until the transition has opened over the level. The first stage of a run opens on the bonus
  // choice, whose first card is taken.
  void WaitForTheMainMenu() {
    game->runner->Step();
    Platform::SceneObject& transition = *Hud().sceneObject().scene().Find("Transition");
    for (int frame = 0; frame < 1200 && (transition.activeSelf() || !In<Game::States::GamePlayState>()); ++frame)
      game->runner->Step();
    ASSERT_FALSE(transition.activeSelf());
    if (Hud().bonusMenu->activeSelf()) game->TakeFirstBonusCard();
  }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(GameCycleTest, ANewPlayerStartsTheFirstLevelFromTheMainMenu) {
  game = std::make_unique<TestSupport::GameRun>(data.root());
  game->Open();
  game->runner->Step();
  ASSERT_TRUE(In<Game::States::GameLoadState>());
  // The level scene arrives in the next frame; in that frame's late pass the level starts.
  game->runner->Step();
  ASSERT_TRUE(In<Game::States::GamePlayState>());
  ASSERT_EQ(Platform::SceneManager::sceneCount(), 2);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 1);
  ASSERT_TRUE(Game::LevelView::instance);
  EXPECT_EQ(&Game::LevelView::instance->sceneObject().scene(), &Platform::SceneManager::GetSceneAt(1));

  // The transition opens over the level, then gets out of the way of the main menu.
  Platform::SceneObject& transition = *Hud().sceneObject().scene().Find("Transition");
  EXPECT_TRUE(transition.activeSelf());
  WaitForTheMainMenu();
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  EXPECT_FALSE(Hud().gameMenu->activeSelf());
  EXPECT_EQ(Label("Main Menu/Contract"), "CONTRACT 1");
  EXPECT_EQ(Label("Main Menu/Stage"), "STAGE 1");
  // The settings were shown on their switches, which saved the new game's record.
  EXPECT_NE(StoredFile(data.root()).find(
                R"("model": "{\"MaxHealth\":3,\"Health\":3,\"World\":0,\"LevelProgress\":0,\"Level\":1,)"
                R"(\"TotalLevels\":10,\"Cash\":0,\"Progress\":0,\"Hide\":false,\"Sound\":true,\"Vibro\":true}")"),
            std::string::npos)
      << StoredFile(data.root());

  game->Tap(kStart);
  EXPECT_FALSE(Hud().mainMenu->activeSelf());
  EXPECT_TRUE(Hud().gameMenu->activeSelf());
  EXPECT_EQ(Label("Game Menu/Top/Contract"), "CONTRACT 1");
  EXPECT_EQ(Label("Game Menu/Top/Stage"), "STAGE 1");
  EXPECT_EQ(TestSupport::AnalyticsEvents(data.root()),
            (std::vector<std::string>{R"(level_start level_count=1 level_number=1 level_name="level_0" level_loop=1)"}));
  // The count of levels played reaches the disk with the store's next save (the app saves at quit).
  EXPECT_EQ(StoredFile(data.root()).find("gamesPlayedSaveName"), std::string::npos);
  game->engine().preferences().Save();
  EXPECT_NE(StoredFile(data.root()).find(R"("gamesPlayedSaveName": 1)"), std::string::npos) << StoredFile(data.root());
}

TEST_F(GameCycleTest, ALostLevelIsClosedFromTheLoseScreenAndPlayedAgainAndTheCountSurvivesARestart) {
  game = std::make_unique<TestSupport::GameRun>(data.root());
  game->Open();
  WaitForTheMainMenu();
  game->Tap(kStart);
  Platform::Ref<Game::LevelView> firstLevel = Game::LevelView::instance;
  game->StepGameSeconds(4.5f);

  // The player dies (the play state's check shows the lose screen) and retries.
  Hud().ShowLoseScreen();
  ASSERT_TRUE(HudObject("Lose Screen").activeSelf());
  game->Tap(kRetry);
  EXPECT_FALSE(HudObject("Lose Screen").activeSelf());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  // Covered while the level is unloaded and loaded again.
  EXPECT_TRUE(Hud().sceneObject().scene().Find("Transition")->activeSelf());
  game->runner->StepFrames(3);
  ASSERT_TRUE(In<Game::States::GamePlayState>());
  EXPECT_FALSE(firstLevel);
  ASSERT_TRUE(Game::LevelView::instance);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 1) << "the same level again";
  WaitForTheMainMenu();
  game->Tap(kStart);
  EXPECT_TRUE(Hud().gameMenu->activeSelf());
  EXPECT_EQ(TestSupport::AnalyticsEvents(data.root()),
            (std::vector<std::string>{
                R"(level_start level_count=1 level_number=1 level_name="level_0" level_loop=1)",
                R"(level_finish level_count=1 result="lose" time=4 progress=0 level_number=1 level_name="level_0" level_loop=1)",
                R"(level_start level_count=2 level_number=1 level_name="level_0" level_loop=1)"}));

  // Quit as the app does, and play again.
  game->engine().preferences().Save();
  game.reset();
  game = std::make_unique<TestSupport::GameRun>(data.root());
  game->Open();
  WaitForTheMainMenu();
  game->Tap(kStart);
  EXPECT_EQ(TestSupport::AnalyticsEvents(data.root()).back(),
            R"(level_start level_count=3 level_number=1 level_name="level_0" level_loop=1)");
}

}  // namespace
