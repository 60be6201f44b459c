#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Action.h"

namespace Game {

namespace Config {
class GameConfig;
}

// The player's progress and settings, stored as one compact JSON object under "model" in the
// preferences store. A new object is loaded at every level start and shared by everyone who holds
// it within the level; only the stored text outlives the level.
class GameModel {
 public:
  // The preferences-store key of the stored record.
  static constexpr const char* kStoreKey = "model";

  // The empty record that reading starts from: every member not in the stored text keeps these
  // values (a record without health has none here; Load gives it the starting health).
  GameModel() = default;
  // A new game, with health from the configuration.
  explicit GameModel(Config::GameConfig& config);
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  // The stored record, or a new game when there is none. Nothing stored is silently dropped: a
  // record that cannot be read at all (not a text, not JSON, not an object) gives a new game, and
  // one with members that cannot be read as stored plays on with the members that did read (a
  // fraction dropped, a number beyond 32 bits held at the limit, a wrong type left at the empty
  // record's value); either way the fault is logged and the exact text kept beside the
  // preferences file. A record whose MaxHealth is below 1 gets the configured starting health.
  static std::shared_ptr<GameModel> Load(Config::GameConfig& config);
  // The record read from `text` member by member, adding to `faults` each one not read as
  // stored (naming `where` and the member); null, with the fault, when it is not a JSON object.
  static std::shared_ptr<GameModel> FromJson(const std::string& text, const std::string& where,
                                             std::vector<std::string>& faults);

  // Writes the record under "model" and saves the store.
  void Save();
  // Deletes the record and saves the store.
  void Remove();
  void SetChanged();

  // The stored text: the eleven members in their order, no blanks.
  std::string ToJson() const;

  // Not stored.
  Core::Action<> Changed;
  int32_t MaxHealth = 0;
  int32_t Health = 0;
  int32_t World = 0;
  int32_t LevelProgress = 0;
  int32_t Level = 0;
  int32_t TotalLevels = 10;
  int32_t Cash = 0;
  int32_t Progress = 0;
  bool Hide = false;
  bool Sound = true;
  bool Vibro = true;
};

}  // namespace Game
