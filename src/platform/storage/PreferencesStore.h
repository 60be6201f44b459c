#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
// A store file that cannot be read (not JSON, not an object, nested too deep, too large) is
// reported, renamed aside with a timestamp, and the store starts empty. A member that is neither a
// string nor a 32-bit integer is kept aside on its own, its exact text in a file beside the store
// (preferences-KEY-unreadable-TIME.json; several bad ones together in
// preferences-entries-unreadable-TIME.json), and the other entries are used. Either way the player's data is never silently overwritten and
// the game goes on.
class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";
  // A store holds a record of a few hundred bytes and a few counters; a file far beyond that is
  // not ours and is kept aside unread.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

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

  // The entry's text as JSON (a string entry quoted), or empty when there is no such key: what a
  // reader that finds the entry of the wrong type keeps aside.
  std::string EntryJson(const std::string& key) const;

  // Writes `text` to a new file beside the store, preferences-NAME-unreadable-TIME.json, and logs
  // `fault` with where it went (or why it could not be kept). True when kept.
  bool KeepTextAside(const std::string& name, std::string_view text, const std::string& fault);

 private:
  void Load();
  void KeepAside(const std::string& fault);
  // A new file name beside the store for `name` (empty for the whole store) at this time.
  std::string AsidePath(const std::string& name) const;

  std::string _path;
  WallClock& _clock;
  Json _entries = Json::object();
  bool _dirty = false;
};

}  // namespace Platform
