#include "units/GameModel.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <vector>

#include "core/events/ActionExtentions.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PreferencesStore.h"
#include "units/config/GameConfig.h"

namespace Game {

namespace {

Platform::PreferencesStore& Store() { return Platform::Engine::Current().preferences(); }

std::string Where() { return Store().path() + ": \"" + GameModel::kStoreKey + "\""; }

// Health from a configured number, truncated toward zero and kept within the 32-bit range.
int32_t WholeHealth(float value) {
  if (!std::isfinite(value)) return 0;
  double truncated = std::trunc(static_cast<double>(value));
  if (truncated > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (truncated < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(truncated);
}

// "a string \"4\"", "null": the kind of a value and, where it says more, the value.
std::string Found(const Platform::Json& value) {
  std::string kind = Platform::JsonKind(value);
  return value.is_null() ? kind : kind + " " + value.dump();
}

std::string Fault(const std::string& where, const std::string& member, const std::string& what) {
  return Platform::ContentError(where, "/" + member, what);
}

// A whole number as a player would read it: a fraction is dropped, a number beyond the 32-bit
// range is held at its end. Anything but a plain 32-bit integer is a fault, even when the value
// is read, so the text it came from is kept.
void ReadInteger(const Platform::Json& record, const char* member, int32_t& out, const std::string& where,
                 std::vector<std::string>& faults) {
  auto at = record.find(member);
  if (at == record.end()) return;
  const Platform::Json& value = *at;
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  int32_t number = 0;
  bool exact = true;
  if (value.is_number_unsigned()) {
    uint64_t unsignedValue = value.get<uint64_t>();
    exact = unsignedValue <= static_cast<uint64_t>(kMax);
    number = exact ? static_cast<int32_t>(unsignedValue) : kMax;
  } else if (value.is_number_integer()) {
    int64_t signedValue = value.get<int64_t>();
    exact = signedValue >= kMin && signedValue <= kMax;
    number = static_cast<int32_t>(std::clamp<int64_t>(signedValue, kMin, kMax));
  } else if (value.is_number_float()) {
    // A JSON number is always finite.
    double whole = std::trunc(value.get<double>());
    number = static_cast<int32_t>(std::clamp<double>(whole, kMin, kMax));
    exact = false;
  } else {
    faults.push_back(Fault(where, member, "expected a whole number, found " + Found(value)));
    return;
  }
  out = number;
  if (!exact)
    faults.push_back(Fault(where, member,
                           "expected a 32-bit whole number, found " + value.dump() + "; read as " + std::to_string(number)));
}

void ReadBoolean(const Platform::Json& record, const char* member, bool& out, const std::string& where,
                 std::vector<std::string>& faults) {
  auto at = record.find(member);
  if (at == record.end()) return;
  if (!at->is_boolean()) {
    faults.push_back(Fault(where, member, "expected true or false, found " + Found(*at)));
    return;
  }
  out = at->get<bool>();
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string joined;
  for (const std::string& fault : faults) joined += (joined.empty() ? "" : "; ") + fault;
  return joined;
}

}  // namespace

GameModel::GameModel(Config::GameConfig& config) {
  MaxHealth = WholeHealth(config.GetValue(Config::GameParam::PlayerHealth, 3));
  Health = MaxHealth;
  Level = 1;
}

std::shared_ptr<GameModel> GameModel::Load(Config::GameConfig& config) {
  Platform::PreferencesStore& store = Store();
  const std::string where = Where();
  if (!store.HasKey(kStoreKey)) {
    Platform::Log::Info("Stored game model: none");
    return std::make_shared<GameModel>(config);
  }
  const std::string entry = store.EntryJson(kStoreKey);
  if (entry.empty() || entry.front() != '"') {
    // Not a text ({"model": 5}): nothing of it can be read, and it is not silently dropped.
    store.KeepTextAside(kStoreKey, entry,
                        Platform::ContentError(where, "", "expected the record's text, found " + entry));
    return std::make_shared<GameModel>(config);
  }
  const std::string text = store.GetString(kStoreKey);
  Platform::Log::Info("Stored game model: " + (text.empty() ? std::string("none") : text));
  if (text.empty()) return std::make_shared<GameModel>(config);

  std::vector<std::string> faults;
  std::shared_ptr<GameModel> model = FromJson(text, where, faults);
  // The exact text goes aside whenever something of it was not read as stored; the game plays
  // on with what was read, and the next save writes the record whole again.
  if (!faults.empty()) store.KeepTextAside(kStoreKey, text, Joined(faults));
  if (!model) return std::make_shared<GameModel>(config);
  if (model->MaxHealth < 1) {
    // A record without health ({"Level": 4}) could never be won: the level start refills to it.
    const int32_t starting = GameModel(config).MaxHealth;
    Platform::Log::Warning(Platform::ContentError(where, "/MaxHealth",
                                                  std::to_string(model->MaxHealth) +
                                                      " leaves the player no health; the starting health " +
                                                      std::to_string(starting) + " is used"));
    model->MaxHealth = starting;
  }
  return model;
}

std::shared_ptr<GameModel> GameModel::FromJson(const std::string& text, const std::string& where,
                                               std::vector<std::string>& faults) {
  std::string error;
  std::optional<Platform::Json> parsed = Platform::ParseJson(where, text, error);
  if (!parsed) {
    faults.push_back(error);
    return nullptr;
  }
  if (!parsed->is_object()) {
    faults.push_back(
        Platform::ContentError(where, "", std::string("expected an object, found ") + Platform::JsonKind(*parsed)));
    return nullptr;
  }
  const Platform::Json& record = *parsed;
  auto model = std::make_shared<GameModel>();
  ReadInteger(record, "MaxHealth", model->MaxHealth, where, faults);
  ReadInteger(record, "Health", model->Health, where, faults);
  ReadInteger(record, "World", model->World, where, faults);
  ReadInteger(record, "LevelProgress", model->LevelProgress, where, faults);
  ReadInteger(record, "Level", model->Level, where, faults);
  ReadInteger(record, "TotalLevels", model->TotalLevels, where, faults);
  ReadInteger(record, "Cash", model->Cash, where, faults);
  ReadInteger(record, "Progress", model->Progress, where, faults);
  ReadBoolean(record, "Hide", model->Hide, where, faults);
  ReadBoolean(record, "Sound", model->Sound, where, faults);
  ReadBoolean(record, "Vibro", model->Vibro, where, faults);
  return model;
}

std::string GameModel::ToJson() const {
  Platform::Json record = Platform::Json::object();
  record["MaxHealth"] = MaxHealth;
  record["Health"] = Health;
  record["World"] = World;
  record["LevelProgress"] = LevelProgress;
  record["Level"] = Level;
  record["TotalLevels"] = TotalLevels;
  record["Cash"] = Cash;
  record["Progress"] = Progress;
  record["Hide"] = Hide;
  record["Sound"] = Sound;
  record["Vibro"] = Vibro;
  return record.dump();
}

void GameModel::Save() {
  Platform::PreferencesStore& store = Store();
  store.SetString(kStoreKey, ToJson());
  store.Save();
}

void GameModel::Remove() {
  Platform::PreferencesStore& store = Store();
  store.DeleteKey(kStoreKey);
  store.Save();
}

void GameModel::SetChanged() { Core::ActionExtentions::SafeInvoke(Changed); }

}  // namespace Game
