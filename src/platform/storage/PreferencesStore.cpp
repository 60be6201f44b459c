#include "platform/storage/PreferencesStore.h"

#include <cstdint>
#include <limits>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"

namespace Platform {

namespace {

// Why a member cannot be an entry, or empty when it can.
std::string EntryFault(const Json& value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (value.is_string()) return {};
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= static_cast<uint64_t>(kMax) ? std::string() : "an integer beyond 32 bits";
  if (value.is_number_integer()) {
    auto number = value.get<int64_t>();
    return number >= kMin && number <= kMax ? std::string() : "an integer beyond 32 bits";
  }
  if (value.is_number_float()) return "a fractional number";
  return JsonKind(value);
}

}  // namespace

PreferencesStore::PreferencesStore(const std::string& folder, WallClock& clock)
    : _path(StoragePath(folder, kFileName)), _clock(clock) {
  QC_ASSERT(!folder.empty(), "PreferencesStore: give it the user data folder (SDL_GetPrefPath or --data-dir)");
  Load();
}

void PreferencesStore::Load() {
  // A temporary file is what a save cut short by a crash leaves; the store file still holds the
  // last complete record, which is the one to read. The next save overwrites the temporary file.
  std::string temp = StorageTempPath(_path);
  if (StorageFileExists(temp)) Log::Warning(temp + ": an unfinished save is ignored; reading " + _path);

  std::string text, error;
  StorageRead read = ReadStorageFile(_path, text, error);
  if (read == StorageRead::Absent) return;
  if (read == StorageRead::Failed) return KeepAside(error);
  auto parsed = ParseJson(_path, text, error);
  if (!parsed) return KeepAside(error);
  if (!parsed->is_object())
    return KeepAside(ContentError(_path, "", std::string("expected an object of entries, found ") + JsonKind(*parsed)));
  for (auto& [key, value] : parsed->items()) {
    std::string fault = EntryFault(value);
    if (!fault.empty())
      return KeepAside(ContentError(_path, JsonPath("", key), "expected a string or a 32-bit integer, found " + fault));
    // One representation for every integer, whatever sign the parser gave it.
    if (value.is_number_unsigned()) value = static_cast<int>(value.get<uint64_t>());
  }
  _entries = std::move(*parsed);
}

void PreferencesStore::KeepAside(const std::string& fault) {
  std::string stem = _path.substr(0, _path.size() - std::string(".json").size());
  std::string aside = stem + "-unreadable-" + FormatUtcTimestamp(_clock.UnixMilliseconds());
  std::string candidate = aside + ".json";
  for (int copy = 2; StorageFileExists(candidate); ++copy) candidate = aside + "-" + std::to_string(copy) + ".json";
  std::string error;
  if (RenameStorageFile(_path, candidate, error))
    Log::Error(fault + "; the file is kept as " + candidate + " and the preferences start empty");
  else
    Log::Error(fault + "; it could not be kept aside (" + error + ") and the preferences start empty");
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto entry = _entries.find(key);
  if (entry == _entries.end() || !entry->is_string()) return defaultValue;
  return entry->get_ref<const std::string&>();
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
  auto entry = _entries.find(key);
  if (entry == _entries.end() || !entry->is_number_integer()) return defaultValue;
  return entry->get<int>();
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  _entries[key] = value;
  _dirty = true;
}

void PreferencesStore::SetInt(const std::string& key, int value) {
  _entries[key] = value;
  _dirty = true;
}

bool PreferencesStore::HasKey(const std::string& key) const { return _entries.contains(key); }

void PreferencesStore::DeleteKey(const std::string& key) {
  if (_entries.erase(key) > 0) _dirty = true;
}

void PreferencesStore::DeleteAll() {
  if (_entries.empty()) return;
  _entries = Json::object();
  _dirty = true;
}

bool PreferencesStore::Save() {
  if (!_dirty) return true;
  // Replacing bad UTF-8 keeps the writer from throwing (exceptions are off on the web).
  std::string text = _entries.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::string error;
  if (!WriteStorageFileAtomically(_path, text, error)) {
    Log::Error("the preferences could not be saved: " + error);
    return false;
  }
  _dirty = false;
  return true;
}

}  // namespace Platform
