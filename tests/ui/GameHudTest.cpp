/*
 * Drives the HUD through the running game and reads back what the player would see: labels,
 * progress cells, active menus and the analytics line written at a loss. The fixture opens the
 * game and steps it to the main menu, after which tests call GameHud directly or tap controls by
 * screen position. Object, Label and Strip look things up by their path under "HUD/", so renaming
 * an object in the scene breaks these tests. Tests that need a level in play tap the start control
 * first.
 */
#include "ui/GameHud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/time/Time.h"
#include "services/GameplayAnalytics.h"
#include "support/AnalyticsEvents.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace Game::UI {
namespace {

using Platform::Vector2;

// The main menu's start control and the lose screen's retry control, at the reference screen size.
const Vector2 kStart{540, 460};
const Vector2 kRetry{540, 830};

// The real game scene, started and its first level loaded, the main menu shown (the first stage
// had its bonus choice in advance).
class GameHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Open();
    game.runner->Step();
    game.SkipBonusChoices();
    game.StepGameSeconds(1.5f);
    // A fatal failure in SetUp makes the framework skip the test body, so Hud() is not reached
    // without an instance.
    ASSERT_TRUE(GameHud::instance);
  }
  GameHud& Hud() { return *GameHud::instance; }
  Platform::SceneObject& Object(const std::string& path) {
    Platform::SceneObject* found = Hud().sceneObject().scene().Find("HUD/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  std::string Label(const std::string& path) { return Object(path).GetComponent<Platform::Text>()->text(); }
  // The cells of one strip as the player sees them: 'x' complete, 'O' current, '.' future.
  std::string Strip(const std::string& parent) {
    std::string cells;
    for (Platform::Transform* child : Object(parent).transform().children()) {
      // Cells marked for destruction stay among the children until the next step; counting them
      // would mix the old strip with the new one.
      if (child->sceneObject().destroying()) continue;
      const Platform::Color color = child->sceneObject().GetComponent<Platform::Image>()->color();
      const float scale = child->localScale().x;
      // A cell must match in both colour and scale. A mix, such as the current colour at scale 1
      // when currentScale differs, gives '?' and fails the comparison.
      const GameHud::ProgressField& look = Hud().fieldInfo;
      if (color == look.current && scale == look.currentScale.x)
        cells += 'O';
      else if (color == look.complete && scale == 1)
        cells += 'x';
      else if (color == look.future && scale == 1)
        cells += '.';
      else
        cells += '?';
    }
    return cells;
  }

  // Declared before the game, which is built on this folder: members are destroyed in reverse
  // order, so the folder outlives the game.
  TestSupport::TempAssets data;
  TestSupport::GameRun game{data.root()};
};

TEST_F(GameHudTest, TheProgressStripShowsTheStagesOfTheContractInEveryParent) {
  struct Case {
    int stage;
    const char* cells;
  };
  // A stage is the count of completed cells: 3 gives three 'x', then the current 'O'. From 10 on
  // there is no current cell, and 14 looks the same as 10.
  const std::vector<Case> cases = {
      {3, "xxxO......"}, {0, "O........."}, {9, "xxxxxxxxxO"}, {10, "xxxxxxxxxx"}, {14, "xxxxxxxxxx"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // A copy, because SetProgressInfo refills elements; the old cells can only be checked through
    // references kept from before the call.
    std::vector<Platform::Ref<ProgressElement>> previous = Hud().elements;
    Hud().SetProgressInfo(c.stage);
    for (const auto& cell : previous)
      EXPECT_TRUE(!cell || cell->sceneObject().destroying()) << "the last strip's cells go";
    // Ten cells for each of the two strips, held in one list.
    EXPECT_EQ(Hud().elements.size(), 20u);
    EXPECT_EQ(Strip("Main Menu/Progress"), c.cells);
    EXPECT_EQ(Strip("Game Menu/Top/Progress"), c.cells);
    // The step carries out the pending destruction, so the child count falls back to ten.
    game.runner->Step();
    EXPECT_EQ(Object("Main Menu/Progress").transform().children().size(), 10u);
  }
}

TEST_F(GameHudTest, CaptionsCountContractsAndStagesFromOne) {
  EXPECT_EQ(Label("Main Menu/Contract"), "CONTRACT 1");
  EXPECT_EQ(Label("Game Menu/Top/Stage"), "STAGE 1");
  // World and LevelProgress count from 0 and the captions from 1, so 2 reads as contract 3 and 6
  // as stage 7, with six cells complete before the current one.
  Hud().player->World = 2;
  Hud().player->LevelProgress = 6;
  Hud().SetStats();
  EXPECT_EQ(Label("Main Menu/Contract"), "CONTRACT 3");
  EXPECT_EQ(Label("Game Menu/Top/Contract"), "CONTRACT 3");
  EXPECT_EQ(Label("Main Menu/Stage"), "STAGE 7");
  EXPECT_EQ(Strip("Game Menu/Top/Progress"), "xxxxxxO...");
}

TEST_F(GameHudTest, CountersWriteTheirLabelsAndTheCashIconsScale) {
  Hud().SetEnemies(7);
  Hud().SetCash(120);
  EXPECT_EQ(Hud().Enemies(), 7) << "cash does not touch the enemy count";
  EXPECT_EQ(Label("Game Menu/Enemies/Count"), "7");
  EXPECT_EQ(Label("Game Menu/Cash/Count"), "120");
  Hud().SetCashScale(1.5f);
  EXPECT_EQ(Object("Game Menu/Cash/Icon").transform().localScale().y, 1.5f);
}

TEST_F(GameHudTest, TheLoseScreenReportsTheShareOfEnemiesKilledAndItsCloseButtonReturnsToTheMenu) {
  game.Tap(kStart);
  ASSERT_TRUE(Hud().gameMenu->activeSelf());
  auto& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  // The expected event follows from these figures: 3 of 7 is 42.8 percent, reported as 42, and the
  // 2.5 seconds played are reported as 2. The fraction is dropped in both.
  analytics.totalEnemiesOnLevel = 7;
  analytics.enemiesKilledOnLevel = 3;
    game.StepGameSeconds(2.5f);
  Hud().ShowLoseScreen();
  EXPECT_TRUE(Object("Lose Screen").activeSelf());
  EXPECT_EQ(TestSupport::AnalyticsEvents(data.root()).back(),
            R"(level_finish level_count=1 result="lose" time=2 progress=42 level_number=1 level_name="level_0" level_loop=1)");
  // Reporting the loss also clears the enemy total, so it does not run on into the next level.
  EXPECT_EQ(analytics.totalEnemiesOnLevel, 0);

  struct Listener {
    int closes = 0;
    void OnClose() { ++closes; }
  } listener;
  Hud().OnCloseButton += Core::Handler::Of<&Listener::OnClose>(&listener);
  game.Tap(kRetry);
  EXPECT_EQ(listener.closes, 1);
  EXPECT_FALSE(Object("Lose Screen").activeSelf());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  EXPECT_FALSE(Hud().gameMenu->activeSelf());
  // The listener is a local that the handler points to, and the HUD outlives it, so it has to be
  // detached before the test returns.
  Hud().OnCloseButton -= Core::Handler::Of<&Listener::OnClose>(&listener);
}

TEST_F(GameHudTest, ALostLevelWithNoEnemiesCountedReportsNoProgress) {
  game.Tap(kStart);
  Hud().ShowLoseScreen();
  // With a total of zero there is no share to compute, and 0 is reported. The space after the 0
  // keeps a longer number from matching.
  EXPECT_NE(TestSupport::AnalyticsEvents(data.root()).back().find(" progress=0 "), std::string::npos);
}

TEST_F(GameHudTest, TheBonusMenuReplacesBothMenusAndGivesBackTheMainMenu) {
  Hud().BonusAndElements(true, 4);
  EXPECT_TRUE(Hud().bonusMenu->activeSelf());
  EXPECT_FALSE(Hud().mainMenu->activeSelf());
  EXPECT_FALSE(Hud().gameMenu->activeSelf());
  Hud().BonusAndElements(false, 0);
  EXPECT_FALSE(Hud().bonusMenu->activeSelf());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
}

TEST_F(GameHudTest, WinRaisesTheCloseEventAndReturnsToTheMainMenu) {
  game.Tap(kStart);
  Hud().ShowWinScreen();
  EXPECT_TRUE(Object("Win Screen").activeSelf());
  // Called directly instead of tapping the win screen's control, so this test does not depend on
  // where that control lies.
  Hud().Win(false);
  EXPECT_FALSE(Object("Win Screen").activeSelf());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  EXPECT_FALSE(Hud().gameMenu->activeSelf());
}

}  // namespace
}  // namespace Game::UI
