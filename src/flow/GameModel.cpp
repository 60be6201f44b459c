/*
 * Turns the player's progress into JSON text and back, and keeps that text in the engine's
 * preferences store. Load passes the stored text to FromJson, where the two readers check each
 * member and raise an exception naming the place of the fault; Load catches it and starts a new
 * game instead. Save and Remove change the entry first and then save the store.
 */
#include "flow/GameModel.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/events/ActionExtentions.h"
#include "core/utilities/Log.h"
#include "flow/config/GameConfig.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PreferencesStore.h"

namespace Game {

namespace {

// Looked up at each call, so an engine must be current whenever a model is loaded, saved or
// removed.
Platform::PreferencesStore& Store() { return Platform::Engine::Current().preferences(); }

std::string Where() { return Store().path() + ": \"" + GameModel::kStoreKey + "\""; }

// Health from a configured number, truncated toward zero and kept within the 32-bit range.
int32_t WholeHealth(float value) {
  // NaN and the infinities give 0 here and never reach the integer cast, which has no defined
  // result for them.
  if (!std::isfinite(value)) return 0;
  // Compared as double, which holds both 32-bit limits exactly. 3.9 gives 3, -3.9 gives -3, and
  // 3e9 is cut to 2147483647.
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

[[noreturn]] void Fail(const std::string& where, const std::string& member, const std::string& what) {
  throw std::runtime_error(Platform::ContentError(where, "/" + member, what));
}

void ReadInteger(const Platform::Json& record, const char* member, int32_t& out, const std::string& where) {
  auto at = record.find(member);
  // An absent member is no error: `out` keeps the value it came with, such as 10 for TotalLevels.
  if (at == record.end()) return;
  const Platform::Json& value = *at;
  bool fits = false;
  int64_t number = 0;
  // Unsigned is tested first because is_number_integer is true for unsigned values too. A number
  // beyond the int64_t range does not survive the cast to `number`, but `fits` is already false by
  // then, so it is not stored.
  if (value.is_number_unsigned()) {
    uint64_t unsignedValue = value.get<uint64_t>();
    fits = unsignedValue <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    number = static_cast<int64_t>(unsignedValue);
  } else if (value.is_number_integer()) {
    number = value.get<int64_t>();
    fits = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
  } else {
    // Numbers written with a fraction land here too, so 4.0 is refused just as the string "4" is.
    Fail(where, member, "expected a whole number, found " + Found(value));
  }
  if (!fits) Fail(where, member, "expected a 32-bit whole number, found " + value.dump());
  out = static_cast<int32_t>(number);
}

void ReadBoolean(const Platform::Json& record, const char* member, bool& out, const std::string& where) {
  auto at = record.find(member);
  if (at == record.end()) return;
  if (!at->is_boolean())
    Fail(where, member, "expected true or false, found " + Found(*at));
  out = at->get<bool>();
}

}  // namespace

GameModel::GameModel(Config::GameConfig& config) {
  MaxHealth = WholeHealth(config.GetValue(Config::GameParam::PlayerHealth, 3));
  Health = MaxHealth;
  Level = 1;
}

std::shared_ptr<GameModel> GameModel::Load(Config::GameConfig& config) {
  try {
    std::string text = Store().GetString(kStoreKey);
    Platform::Log::Info("Stored game model: " + (text.empty() ? std::string("none") : text));
    if (text.empty()) return std::make_shared<GameModel>(config);
    return FromJson(text, Where());
  } catch (const std::exception& error) {
    // Catches the store's own exceptions as well as those of FromJson, so a std::exception from
    // either ends in a new game.
    Log::Exception(error);
    return std::make_shared<GameModel>(config);
  }
}

std::shared_ptr<GameModel> GameModel::FromJson(const std::string& text, const std::string& where) {
  std::string error;
  std::optional<Platform::Json> parsed = Platform::ParseJson(where, text, error);
  if (!parsed) throw std::runtime_error(error);
  if (!parsed->is_object())
    throw std::runtime_error(
        Platform::ContentError(where, "", std::string("expected an object, found ") + Platform::JsonKind(*parsed)));
  const Platform::Json& record = *parsed;
  auto model = std::make_shared<GameModel>();
  // The names must match those in ToJson letter for letter; a mismatch would raise no error, as
  // the member would simply count as absent.
  ReadInteger(record, "MaxHealth", model->MaxHealth, where);
  ReadInteger(record, "Health", model->Health, where);
  ReadInteger(record, "World", model->World, where);
  ReadInteger(record, "LevelProgress", model->LevelProgress, where);
  ReadInteger(record, "Level", model->Level, where);
  ReadInteger(record, "TotalLevels", model->TotalLevels, where);
  ReadInteger(record, "Cash", model->Cash, where);
  ReadInteger(record, "Progress", model->Progress, where);
  ReadBoolean(record, "Hide", model->Hide, where);
  ReadBoolean(record, "Sound", model->Sound, where);
  ReadBoolean(record, "Vibro", model->Vibro, where);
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
