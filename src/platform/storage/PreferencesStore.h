#pragma once

#include <string>

#include "platform/content/JsonFile.h"

namespace Platform {

class WallClock;

// Strings and integers by key, kept in the user data folder as one JSON object: a string member
// is a string entry, an integer member an integer entry, in the order they were first set.
//
// Reads behave as a commercial engine's player preferences do: a missing key reads as the
// default, and so does a key that holds the other type (an integer read as a string gives the
// default string, and the reverse). Setting a key replaces it whatever type it held. Changes live
// in memory until Save; the app saves once more when the game quits normally.
//
// A store file that cannot be read (not JSON, not an object, a member that is neither a string
// nor a 32-bit integer) is reported, renamed aside with a timestamp, and the store starts empty:
// the player's data is never silently overwritten and the game goes on.
class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Loads `folder`/preferences.json. `clock` stamps the name of a file kept aside; it must
  // outlive the store.
  PreferencesStore(const std::string& folder, WallClock& clock);
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  // Bytes that are not UTF-8 are saved as U+FFFD.
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store atomically if anything changed since it was loaded or last saved. On
  // failure the error is logged, the file keeps its previous record, and the changes stay
  // pending for the next Save.
  bool Save();

  const std::string& path() const { return _path; }

 private:
  void Load();
  void KeepAside(const std::string& fault);

  std::string _path;
  WallClock& _clock;
  Json _entries = Json::object();
  bool _dirty = false;
};

}  // namespace Platform
