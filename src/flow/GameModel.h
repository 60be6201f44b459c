#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  // values (so a record without health has none).
  GameModel() = default;
  // A new game, with health from the configuration.
  explicit GameModel(Config::GameConfig& config);
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  // The stored record, or a new game when there is none. A record that cannot be read (not JSON,
  // not an object, a member of the wrong type) is reported to the error log and gives a new game;
  // its text stays in the store until the next Save overwrites it.
  static std::shared_ptr<GameModel> Load(Config::GameConfig& config);
  // The record read from `text`; fails with std::runtime_error naming `where`, the member and the
  // fault.
  static std::shared_ptr<GameModel> FromJson(const std::string& text, const std::string& where);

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
