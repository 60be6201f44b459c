#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/scene/SceneManager.h"
#include "playtest/PlayBot.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace {

// The bot plays each shipped level from a record that opens it, on the real game scene, through
// the scripted pointer alone, with the game's random draws varied by the seed (the cash each guard
// drops, the bonus cards offered, which half of the frames each cone works on).
class PlayBotTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PlayBotTest, WinsTheLevelUnhurtKillingGuardsFromBehindAndCollectingTheirCash) {
  const auto [level, seed] = GetParam();
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":)" +
                                                     std::to_string(level - 1) + R"(,"Level":)" +
                                                     std::to_string(level) + R"(,"TotalLevels":10,"Cash":0})");
  TestSupport::GameRun game(data.root(), "assets", static_cast<uint64_t>(seed));
  game.Open();
  Tools::PlayBot bot(*game.runner);
  const Tools::LevelResult result = bot.PlayLevel();
  EXPECT_EQ(result.level, level);
  ASSERT_TRUE(result.won) << result.note << " after " << result.seconds << " s";
  EXPECT_EQ(result.hits, 0);
  EXPECT_GE(result.kills, 1);
  // Each killed guard drops three pieces at least (MinCashForEnemy), and the bot waits for them.
  EXPECT_GE(result.cash, 3 * result.kills);
  EXPECT_LT(result.seconds, 90);
}

// A designer who sees a seed lose plays it again and sees the same loss.
TEST(PlayBotRepeatTest, APlayRepeatsExactlyWithItsSeed) {
  auto play = [] {
    TestSupport::TempAssets data;
    TestSupport::GameRun game(data.root(), "assets", 5);
    game.Open();
    Tools::PlayBot bot(*game.runner);
    return bot.PlayLevel();
  };
  const Tools::LevelResult first = play();
  const Tools::LevelResult again = play();
  EXPECT_TRUE(first.won);
  EXPECT_EQ(again.won, first.won);
  EXPECT_EQ(again.seconds, first.seconds);
  EXPECT_EQ(again.frames, first.frames);
  EXPECT_EQ(again.kills, first.kills);
  EXPECT_EQ(again.cash, first.cash);
}

// Every level of the build, each from a record that opens it, with one seed: a designer who breaks
// a level's winnability (a cone over the only way, a guard who cannot be come at unseen) hears of
// it here. The table is the build's list; a level added to the build is added to it.
constexpr int kBuildLevels = 10;
class EveryLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelTest, TheBotWinsTheLevelWithinNinetySeconds) {
  const int level = GetParam();
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":)" +
                                                     std::to_string(level - 1) + R"(,"Level":)" +
                                                     std::to_string(level) + R"(,"TotalLevels":10,"Cash":0})");
  TestSupport::GameRun game(data.root(), "assets", 4);
  game.Open();
  ASSERT_EQ(Platform::SceneManager::sceneCountInBuildSettings() - 1, kBuildLevels) << "the build's levels are the table's";
  Tools::PlayBot bot(*game.runner);
  const Tools::LevelResult result = bot.PlayLevel();
  EXPECT_EQ(result.level, level);
  ASSERT_TRUE(result.won) << result.note << " after " << result.seconds << " s, " << result.kills << " killed, "
                          << result.hits << " hits";
  EXPECT_LT(result.seconds, 90);
}

INSTANTIATE_TEST_SUITE_P(Build, EveryLevelTest, ::testing::Range(1, kBuildLevels + 1),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayBotTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(1, 2, 3)),
                         [](const auto& test) {
                           return "Level" + std::to_string(std::get<0>(test.param)) + "Seed" +
                                  std::to_string(std::get<1>(test.param));
                         });

}  // namespace
