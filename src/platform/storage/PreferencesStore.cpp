#include "platform/storage/PreferencesStore.h"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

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

// The exact text of each top-level member of a JSON object text that has been read whole: its
// name as written (quoted) and its value as written.
struct MemberText {
  std::string_view name;
  std::string_view value;
};

std::vector<MemberText> MemberTexts(std::string_view text) {
  std::vector<MemberText> members;
  std::size_t depth = 0, i = 0;
  // The end of the string that opens at `from`.
  auto stringEnd = [&text](std::size_t from) {
    for (std::size_t at = from + 1; at < text.size(); ++at) {
      if (text[at] == '\\')
        ++at;
      else if (text[at] == '"')
        return at + 1;
    }
    return text.size();
  };
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < text.size() && text[i] != '{') ++i;
  ++i;
  while (i < text.size()) {
    while (i < text.size() && (blank(text[i]) || text[i] == ',')) ++i;
    if (i >= text.size() || text[i] != '"') break;
    std::size_t nameEnd = stringEnd(i);
    MemberText member{text.substr(i, nameEnd - i), {}};
    i = nameEnd;
    while (i < text.size() && (blank(text[i]) || text[i] == ':')) ++i;
    std::size_t valueStart = i;
    for (depth = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '"') {
        i = stringEnd(i) - 1;
      } else if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
    }
    std::size_t valueEnd = i;
    while (valueEnd > valueStart && blank(text[valueEnd - 1])) --valueEnd;
    member.value = text.substr(valueStart, valueEnd - valueStart);
    members.push_back(member);
  }
  return members;
}

// A key as a piece of a file name: letters, digits, '-' and '_' kept, the rest '_', 40 at most.
std::string FileNamePiece(const std::string& key) {
  std::string piece;
  for (char c : key) {
    if (piece.size() == 40) break;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    piece += plain ? c : '_';
  }
  return piece.empty() ? std::string("_") : piece;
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
  StorageRead read = ReadStorageFile(_path, text, error, kMaxFileBytes);
  if (read == StorageRead::Absent) return;
  if (read == StorageRead::Failed) return KeepAside(error);
  auto parsed = ParseJson(_path, text, error);
  if (!parsed) return KeepAside(error);
  if (!parsed->is_object())
    return KeepAside(ContentError(_path, "", std::string("expected an object of entries, found ") + JsonKind(*parsed)));
  // Bad entries go aside on their own, all of this load in one file, and the others are used.
  auto& members = static_cast<Json::object_t::Container&>(parsed->get_ref<Json::object_t&>());
  std::vector<std::string> faults(members.size());
  std::vector<std::size_t> bad;
  for (std::size_t i = 0; i < members.size(); ++i) {
    faults[i] = EntryFault(members[i].second);
    if (!faults[i].empty()) bad.push_back(i);
  }
  bool keptAside = false;
  if (!bad.empty()) {
    // The exact text of each bad member; of a name given twice, the last, whose value was read.
    std::unordered_map<std::string, MemberText> texts;
    for (const MemberText& member : MemberTexts(text)) {
      std::string name(member.name.substr(1, member.name.size() - 2));
      if (name.find('\\') != std::string::npos) {
        auto decoded = ParseJson(_path, member.name, error);
        if (decoded && decoded->is_string()) name = decoded->get<std::string>();
      }
      texts[name] = member;
    }
    std::string kept, report;
    for (std::size_t n = 0; n < bad.size(); ++n) {
      const auto& [key, value] = members[bad[n]];
      auto exact = texts.find(key);
      kept += (n ? ", " : "{") +
              (exact != texts.end() ? std::string(exact->second.name) + ": " + std::string(exact->second.value)
                                    : Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " +
                                          value.dump(-1, ' ', false, Json::error_handler_t::replace));
      constexpr std::size_t kReported = 5;
      if (n < kReported)
        report += (n ? "; " : "") +
                  ContentError(_path, JsonPath("", key), "expected a string or a 32-bit integer, found " + faults[bad[n]]);
      else if (n == kReported)
        report += "; and " + std::to_string(bad.size() - kReported) + " more";
    }
    kept += "}\n";
    keptAside = KeepTextAside(bad.size() == 1 ? members[bad[0]].first : std::string("entries"), kept, report);
  }
  Json entries = Json::object();
  for (std::size_t i = 0; i < members.size(); ++i) {
    Json& value = members[i].second;
    // What could not be kept aside stays in the store as it is, so the next save writes it back;
    // reads of it give the default.
    if (!faults[i].empty() && keptAside) continue;
    // One representation for every integer, whatever sign the parser gave it.
    if (faults[i].empty() && value.is_number_unsigned()) value = static_cast<int>(value.get<uint64_t>());
    entries.get_ref<Json::object_t&>().Json::object_t::Container::emplace_back(members[i].first, std::move(value));
  }
  _entries = std::move(entries);
  // The store file no longer holds what was kept aside, so the next start does not keep it again.
  if (keptAside) {
    _dirty = true;
    Save();
  }
}

std::string PreferencesStore::AsidePath(const std::string& name) const {
  std::string stem = _path.substr(0, _path.size() - std::string(".json").size());
  // Appended piece by piece: "-" + a temporary is the pattern GCC 12 takes for an overlap at -O3.
  if (!name.empty()) stem.append("-").append(FileNamePiece(name));
  std::string aside = stem + "-unreadable-" + FormatUtcTimestamp(_clock.UnixMilliseconds());
  std::string candidate = aside + ".json";
  for (int copy = 2; StorageFileExists(candidate); ++copy) candidate = aside + "-" + std::to_string(copy) + ".json";
  return candidate;
}

void PreferencesStore::KeepAside(const std::string& fault) {
  std::string candidate = AsidePath("");
  std::string error;
  if (RenameStorageFile(_path, candidate, error))
    Log::Error(fault + "; the file is kept as " + candidate + " and the preferences start empty");
  else
    Log::Error(fault + "; it could not be kept aside (" + error + ") and the preferences start empty");
}

bool PreferencesStore::KeepTextAside(const std::string& name, std::string_view text, const std::string& fault) {
  std::string candidate = AsidePath(name);
  std::string error;
  if (WriteStorageFileAtomically(candidate, text, error)) {
    Log::Error(fault + "; its text is kept as " + candidate);
    return true;
  }
  Log::Error(fault + "; its text could not be kept aside (" + error + ")");
  return false;
}

std::string PreferencesStore::EntryJson(const std::string& key) const {
  auto entry = _entries.find(key);
  if (entry == _entries.end()) return {};
  return entry->dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto entry = _entries.find(key);
  if (entry == _entries.end() || !entry->is_string()) return defaultValue;
  return entry->get_ref<const std::string&>();
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
  auto entry = _entries.find(key);
  // A bad entry that could not be kept aside stays in the store but reads as the default.
  if (entry == _entries.end() || !entry->is_number_integer() || !EntryFault(*entry).empty()) return defaultValue;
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
