#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

using Json = nlohmann::ordered_json;

// Reads a whole text file; on failure says why in `error`.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

// How deep arrays and objects may nest in any file the game reads. Our files are a few levels
// deep; the JSON library copies, compares and prints values recursively, so a hostile file nested
// thousands deep would otherwise exhaust the stack long after it was read.
inline constexpr std::size_t kJsonMaxDepth = 256;

struct JsonLimits {
  std::size_t maxDepth = kJsonMaxDepth;
  // Texts longer than this are refused before they are read (a stored record's file sets one).
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
};

// The one JSON reader of the game: every file and stored text goes through here. Names the file,
// line and column of a syntax error and of nesting beyond the limit. Runs in time linear in the
// text, objects with many members included (the library's own reader looks every new member up
// in the members before it). A member given twice keeps its first place and its last value, as
// the library's reader does.
std::optional<Json> ParseJson(const std::string& file, std::string_view text, std::string& error,
                              const JsonLimits& limits = {});

// "file: /json/pointer: what" — the one shape of every content error.
std::string ContentError(const std::string& file, const std::string& pointer, const std::string& what);

// Appends a key or an index to a JSON pointer, escaping as RFC 6901 says.
std::string JsonPath(const std::string& parent, const std::string& key);
std::string JsonPath(const std::string& parent, std::size_t index);

// Why `path` cannot name a file of the assets folder (empty, absolute, or climbing out through
// ".."), or empty when it can.
std::string AssetPathFault(const std::string& path);

// A short name for a JSON value's kind, for "expected X, found Y" messages.
const char* JsonKind(const Json& value);

}  // namespace Platform
