#pragma once

#include <memory>
#include <string>

#include "platform/analytics/AnalyticsParameters.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace CustomAnalytics {

// Reports the start and end of every level (and, for an advertising integration, the showing of
// ads) to the analytics service, with the count of levels played over all runs, kept in the
// preferences store. It survives scene changes.
class GameplayAnalytics : public Platform::Behaviour {
 public:
  // The preferences-store key of the count of levels started.
  static constexpr const char* gamesPlayedSaveName = "gamesPlayedSaveName";

  // The registered instance. Without one (none in the scene, or it was destroyed) a bare one,
  // attached to no object, is made and registered; it has not read the stored count.
  static GameplayAnalytics& Instance();

  void SendLevelStartEvent(int levelNumber, int levelLoop, const std::string& levelName);
  void SendLevelFinishEvent(const std::string& result, int percentComplete);
  void AdsShowing(const std::string& state, const std::string& placement, const std::string& result, int level_number,
                  const std::string& level_name, int level_count, const std::string& level_diff, bool level_random,
                  const std::string& level_type);
  void InterShowing(const std::string& state, const std::string& placement, const std::string& result,
                    int level_number, const std::string& level_name, int level_count, const std::string& level_diff,
                    bool level_random, const std::string& level_type);

  // The game clock at the last level start.
  float startTimeStump = 0;
  int lastLevelNumber = 0;
  int lastLevelLoop = 0;
  std::string lastLevelName;
  // Levels started so far, over all runs.
  int gamesPlayed = 0;
  // Raised by the enemy views; reset by the finish event.
  int enemiesKilledOnLevel = 0;
  int totalEnemiesOnLevel = 0;
  // The level being loaded: its scene index and its contract.
  int currentLevelId = 0;
  int currentLoopId = 0;

 protected:
  void OnCreate() override;

 private:
  void AdEvent(const char* adType, const std::string& state, const std::string& placement, const std::string& result,
               int level_number, const std::string& level_name, int level_count, const std::string& level_diff,
               bool level_random, const std::string& level_type);
  static void Report(const std::string& name, const Platform::AnalyticsParameters& parameters);

  static inline Platform::Ref<GameplayAnalytics> _instance;
  // The instance made when none was registered.
  static std::unique_ptr<GameplayAnalytics> _bare;
};

}  // namespace CustomAnalytics
