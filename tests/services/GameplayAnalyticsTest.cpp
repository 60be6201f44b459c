/*
 * Runs the analytics component inside a headless engine and checks the text of the events it
 * queues. A test calls Run to build the engine and the component, sends events, then reads them
 * back through Queued from the user data folder. Because that folder belongs to the fixture and
 * not to the runner, a second Run starts on what the first one saved, which is how the stored
 * count of games is tested across a restart.
 */
#include "services/GameplayAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/FakeInternetReachability.h"
#include "platform/services/Reachability.h"
#include "platform/storage/PreferencesStore.h"
#include "support/AnalyticsEvents.h"
#include "support/TempAssets.h"

namespace CustomAnalytics {
namespace {

using Events = std::vector<std::string>;

// A run of the game with an analytics object in its scene, on a user data folder that outlives it.
class GameplayAnalyticsTest : public ::testing::Test {
 protected:
  // The reachability source is static state, so a fake set by one test would otherwise still
  // answer in the next.
  ~GameplayAnalyticsTest() override { Platform::Reachability::SetSource(nullptr); }

  GameplayAnalytics& Run() {
    // The old runner goes first: assigning alone would build the new engine while the old one
    // still existed on the same data folder. References from an earlier Run are dead after this.
    runner.reset();
    runner = std::make_unique<Platform::HeadlessRunner>(Platform::HeadlessRunner::Options{"assets", 1, 0.1f, data.root()});
    Platform::SceneObject& object = runner->engine().CreateEmptyScene("game").CreateObject("Analytics");
    return object.AddComponent<GameplayAnalytics>();
  }
  void StepSeconds(float seconds) { runner->StepSeconds(seconds); }
  Events Queued() { return TestSupport::AnalyticsEvents(data.root()); }

  // Declared before the runner and so destroyed after it, which keeps the folder in place while
  // the engine shuts down.
  TestSupport::TempAssets data;
  std::unique_ptr<Platform::HeadlessRunner> runner;
};

TEST_F(GameplayAnalyticsTest, LevelEventsCarryTheirKeysInOrderAndTheCountGoesOnAfterARestart) {
  GameplayAnalytics* analytics = &Run();
  EXPECT_EQ(&GameplayAnalytics::Instance(), analytics);
  analytics->SendLevelStartEvent(3, 1, "level_2");
  analytics->totalEnemiesOnLevel = 4;
  analytics->enemiesKilledOnLevel = 2;
  // The finish event reports whole seconds with the fraction dropped: 83.7 gives time=83, where
  // rounding would give 84.
  StepSeconds(83.7f);
  analytics->SendLevelFinishEvent("win", 100);
  EXPECT_EQ(analytics->totalEnemiesOnLevel, 0);
  EXPECT_EQ(analytics->enemiesKilledOnLevel, 0);
  // A second finish without a start repeats what the start said.
  analytics->SendLevelFinishEvent("lose", 0);
  EXPECT_EQ(Queued(), (Events{
                          R"(level_start level_count=1 level_number=3 level_name="level_2" level_loop=1)",
                          R"(level_finish level_count=1 result="win" time=83 progress=100 level_number=3 level_name="level_2" level_loop=1)",
                          R"(level_finish level_count=1 result="lose" time=83 progress=0 level_number=3 level_name="level_2" level_loop=1)",
                      }));
  runner->engine().preferences().Save();

  // The queue file still holds the first run's events, so only the last entry is compared below.
  analytics = &Run();
  EXPECT_EQ(analytics->gamesPlayed, 1);
  analytics->SendLevelStartEvent(4, 2, "level_3");
  EXPECT_EQ(Queued().back(), R"(level_start level_count=2 level_number=4 level_name="level_3" level_loop=2)");
}

TEST_F(GameplayAnalyticsTest, ACountStoredAsSomethingElseReadsAsZeroWithAnError) {
  {
    Platform::FixedWallClock clock(0);
    // Scoped so that this store is closed before Run opens the same folder.
    Platform::PreferencesStore store(data.root(), clock);
    store.SetString(GameplayAnalytics::gamesPlayedSaveName, "12");
    store.Save();
  }
  // Must exist before Run, since the count is read, and the error logged, while the component is
  // being added.
  Platform::LogCapture log;
  GameplayAnalytics& analytics = Run();
  EXPECT_EQ(analytics.gamesPlayed, 0);
  // Fatal on a mismatch, because the message of the next check indexes the first error.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.HasError("\"gamesPlayedSaveName\": expected an integer")) << log.Errors()[0];
  analytics.SendLevelStartEvent(1, 1, "level_0");
  // The start event counts on from zero and replaces the text "12" with the integer 1.
  EXPECT_EQ(runner->engine().preferences().GetInt(GameplayAnalytics::gamesPlayedSaveName), 1);

  // Zero stored as an integer is no fault.
  log.Clear();
  runner->engine().preferences().SetInt(GameplayAnalytics::gamesPlayedSaveName, 0);
  runner->engine().preferences().Save();
  EXPECT_EQ(Run().gamesPlayed, 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GameplayAnalyticsTest, AdEventsLeaveOutWhatTheCallerLeftEmpty) {
  GameplayAnalytics& analytics = Run();
  auto reachability = std::make_shared<Platform::FakeInternetReachability>(
      Platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  Platform::Reachability::SetSource(reachability);
  // Empty strings and -1 drop the level keys, yet placement and result are written even when
  // empty. Zero is a real level number and stays, as the second event shows.
  analytics.AdsShowing("ad_show", "", "", -1, "", -1, "", false, "");
  // Connection is looked up as an event is sent, so the same fake yields true for the first and
  // false for the second.
  reachability->Set(Platform::NetworkReachability::NotReachable);
  analytics.InterShowing("ad_watched", "menu", "done", 0, "level_0", 5, "hard", true, "bonus");
  EXPECT_EQ(Queued(), (Events{
                          R"(ad_show ad_type="rewarded" placement="" result="" connection=true level_random="False")",
                          R"(ad_watched ad_type="interstitial" placement="menu" result="done" connection=false level_number=0 level_name="level_0" level_count=5 level_diff="hard" level_random="True" level_type="bonus")",
                      }));
}

TEST_F(GameplayAnalyticsTest, WithoutOneInTheSceneABareInstanceStartsFromZero) {
  // Built by hand because Run would put an instance in the scene.
  runner = std::make_unique<Platform::HeadlessRunner>(Platform::HeadlessRunner::Options{"assets", 1, 0.1f, data.root()});
  runner->engine().preferences().SetInt(GameplayAnalytics::gamesPlayedSaveName, 9);
  GameplayAnalytics& bare = GameplayAnalytics::Instance();
  EXPECT_EQ(bare.gamesPlayed, 0) << "it has not read the stored count";
  EXPECT_EQ(&GameplayAnalytics::Instance(), &bare);
  // An instance of a scene takes over.
  GameplayAnalytics& scene = Run();
  EXPECT_EQ(&GameplayAnalytics::Instance(), &scene);
}

}  // namespace
}  // namespace CustomAnalytics
