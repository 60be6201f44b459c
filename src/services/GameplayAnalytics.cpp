/*
 * Turns level starts, level finishes and ad showings into analytics events, each a name with a
 * parameter list passed on to the engine's queue. A level start raises the stored count and
 * remembers the level's number, loop, name and clock time. The finish event reads those remembered
 * values back, so it must follow the start of the same level. Ad events use none of that state:
 * their level data comes from the caller.
 */
#include "services/GameplayAnalytics.h"

#include "core/utilities/MathUtil.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Reachability.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "platform/scene/World.h"

namespace CustomAnalytics {

// Owns the bare instance; _instance only refers to it, as it does to a component of the scene.
std::unique_ptr<GameplayAnalytics> GameplayAnalytics::_bare;

GameplayAnalytics& GameplayAnalytics::Instance() {
  if (!_instance) {
    // Replacing _bare destroys an earlier bare instance, so call Instance() afresh rather than
    // keep its reference.
    _bare = std::make_unique<GameplayAnalytics>();
    _instance = Platform::Ref<GameplayAnalytics>(_bare.get());
  }
  return *_instance;
}

void GameplayAnalytics::OnCreate() {
  // The component created last becomes the registered one, also in place of a bare instance made
  // before it.
  _instance = Platform::Ref<GameplayAnalytics>(this);
  Platform::KeepAcrossScenes(sceneObject());
  Platform::PreferencesStore& store = Platform::Engine::Current().preferences();
  // Two reads with different defaults tell a stored 0 from an unreadable value: a stored 0 gives 0
  // and 0, a text gives 0 and then 1, and only the latter is logged.
  gamesPlayed = store.GetInt(gamesPlayedSaveName, 0);
  // A count that is no integer reads as the default whatever the default is.
  if (store.HasKey(gamesPlayedSaveName) && store.GetInt(gamesPlayedSaveName, 1) == 1 && gamesPlayed == 0) {
    Platform::Log::Error(store.path() + ": \"" + gamesPlayedSaveName +
                         "\": expected an integer count of levels played; counting from 0");
  }
}

void GameplayAnalytics::Report(const std::string& name, const Platform::AnalyticsParameters& parameters) {
  Platform::Engine::Current().analytics().ReportEvent(name, parameters);
}

void GameplayAnalytics::SendLevelStartEvent(int levelNumber, int levelLoop, const std::string& levelName) {
  // Raised before the event is built, so the level being started is included: with 4 stored, this
  // start reports 5. At the top of the int range the count stays there instead of wrapping.
  gamesPlayed = Utilities::MathUtil::AddSaturated(gamesPlayed, 1);
  lastLevelNumber = levelNumber;
  lastLevelLoop = levelLoop;
  lastLevelName = levelName;
  Platform::AnalyticsParameters parameters;
  parameters.Add("level_count", gamesPlayed)
      .Add("level_number", lastLevelNumber)
      .Add("level_name", lastLevelName)
      .Add("level_loop", lastLevelLoop);
  Report("level_start", parameters);
  // Stored at the start, so a level that is never finished counts as played too.
  Platform::Engine::Current().preferences().SetInt(gamesPlayedSaveName, gamesPlayed);
  startTimeStump = Platform::Time::time();
}

// The time is cut to whole seconds: a start at 10.0 and a finish at 52.9 report 42.
void GameplayAnalytics::SendLevelFinishEvent(const std::string& result, int percentComplete) {
  Platform::AnalyticsParameters parameters;
  parameters.Add("level_count", gamesPlayed)
      .Add("result", result)
      .Add("time", static_cast<int>(Platform::Time::time() - startTimeStump))
      .Add("progress", percentComplete)
      .Add("level_number", lastLevelNumber)
      .Add("level_name", lastLevelName)
      .Add("level_loop", lastLevelLoop);
  Report("level_finish", parameters);
  // The enemy counters are not part of the event; they are zeroed here for the next level.
  enemiesKilledOnLevel = 0;
  totalEnemiesOnLevel = 0;
}

void GameplayAnalytics::AdsShowing(const std::string& state, const std::string& placement, const std::string& result,
                                   int level_number, const std::string& level_name, int level_count,
                                   const std::string& level_diff, bool level_random, const std::string& level_type) {
  AdEvent("rewarded", state, placement, result, level_number, level_name, level_count, level_diff, level_random,
          level_type);
}

void GameplayAnalytics::InterShowing(const std::string& state, const std::string& placement, const std::string& result,
                                     int level_number, const std::string& level_name, int level_count,
                                     const std::string& level_diff, bool level_random, const std::string& level_type) {
  AdEvent("interstitial", state, placement, result, level_number, level_name, level_count, level_diff, level_random,
          level_type);
}

// The state serves as the event name, and ad_type tells the two kinds apart. A negative number or
// an empty text means "not given" and drops its parameter: level_number -1 is left out, 0 is sent.
// Placement and result go out even when empty.
void GameplayAnalytics::AdEvent(const char* adType, const std::string& state, const std::string& placement,
                                const std::string& result, int level_number, const std::string& level_name,
                                int level_count, const std::string& level_diff, bool level_random,
                                const std::string& level_type) {
  Platform::AnalyticsParameters parameters;
  parameters.Add("ad_type", adType).Add("placement", placement).Add("result", result);
  parameters.Add("connection",
                 Platform::Reachability::internetReachability() != Platform::NetworkReachability::NotReachable);
  if (level_number >= 0) parameters.Add("level_number", level_number);
  if (!level_name.empty()) parameters.Add("level_name", level_name);
  if (level_count >= 0) parameters.Add("level_count", level_count);
  if (!level_diff.empty()) parameters.Add("level_diff", level_diff);
  parameters.Add("level_random", level_random ? "True" : "False");
  if (!level_type.empty()) parameters.Add("level_type", level_type);
  Report(state, parameters);
}

}  // namespace CustomAnalytics
