#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

using Json = nlohmann::ordered_json;

// Reads a whole text file; on failure says why in `error`.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

// Parses JSON text, naming the file, line and column of a syntax error.
std::optional<Json> ParseJson(const std::string& file, const std::string& text, std::string& error);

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
