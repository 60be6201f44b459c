/*
 * Loads tuning numbers from a JSON resource into ParamsMap and serves them to callers by key. Load
 * finds the text, Parse keeps the entries that pass its checks and logs the others, and GetValue
 * fills a gap with the caller's default on the first read. Both GetValue overloads can write to
 * ParamsMap, so a read may change what later reads see.
 */
#include "units/config/GameConfig.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "core/utilities/StringUtil.h"
#include "platform/base/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/Engine.h"

namespace Game::Config {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from`, such as ","
  // to ",:", is not expanded again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void RemoveAll(std::string& text, char removed) {
  std::erase(text, removed);
}

// A decimal number, blanks around it allowed. Only plain decimal notation: no hexadecimal, no
// infinity or NaN.
bool ParseNumber(std::string_view piece, float& out) {
  std::size_t first = piece.find_first_not_of(" \t");
  // An empty or blank piece returns here, so `first` and `last` below are real positions.
  if (first == std::string_view::npos) return false;
  std::size_t last = piece.find_last_not_of(" \t");
  std::string number(piece.substr(first, last - first + 1));
  // strtof by itself would also accept "inf", "nan" and "0x10"; this filter turns them away first.
  if (number.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  float value = std::strtof(number.c_str(), &end);
  // strtof stops at the first character it cannot use, so "1-2" ends early and is refused whole.
  if (end != number.c_str() + number.size()) return false;
  out = value;
  return true;
}

std::string TextOf(const GameConfig::Value& value) {
  if (const auto* number = std::get_if<float>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(*number));
    return text;
  }
  const auto& vector = std::get<Platform::Vector3>(value);
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(vector.x), static_cast<double>(vector.y),
                static_cast<double>(vector.z));
  return text;
}

}  // namespace

float GameConfig::GetValue(GameParam param, float defautValue) {
  auto at = ParamsMap.find(param);
  if (at == ParamsMap.end()) {
    ParamsMap.emplace(param, defautValue);
    return defautValue;
  }
  if (const auto* number = std::get_if<float>(&at->second)) return *number;
  throw std::invalid_argument("GameConfig: " + std::string(GameParamName(param)) + " holds a vector, not a number");
}

Platform::Vector3 GameConfig::GetValue(GameParam param, Platform::Vector3 defautValue) {
  auto at = ParamsMap.find(param);
  if (at == ParamsMap.end()) {
    ParamsMap.emplace(param, defautValue);
    return defautValue;
  }
  if (const auto* vector = std::get_if<Platform::Vector3>(&at->second)) return *vector;
  Platform::Vector3 parsed;
  if (!TryParseVector3(TextOf(at->second), parsed))
    throw std::invalid_argument("GameConfig: " + std::string(GameParamName(param)) + " holds " +
                                TextOf(at->second) + ", which is not a vector");
  at->second = parsed;
  return parsed;
}

bool GameConfig::TryParseVector3(std::string_view value, Platform::Vector3& vector) {
  std::string text(value);
  // "(1, 2, 3)" becomes ":1,:2,:3", the shape of an object's text after its names are dropped.
  if (text.find('(') != std::string::npos) {
    ReplaceAll(text, "(", ":");
    ReplaceAll(text, ",", ",:");
    RemoveAll(text, ')');
    RemoveAll(text, ' ');
  }
  // The opening brace may stay: it sits before the first colon, where nothing is read.
  for (char removed : {'\r', '\n', '}', '"'}) RemoveAll(text, removed);

  std::vector<std::string> parts = Utilities::StringUtil::Split(text, ",");
  float components[3] = {0, 0, 0};
  bool parsedAll = true;
  // The order of the parts decides the component, since the names before the colons are not
  // compared. Reading stops at the first failure: "(1, x, 3)" gives (1, 0, 0) and false. Parts
  // after the third are ignored.
  for (std::size_t i = 0; i < 3; ++i) {
    if (i >= parts.size()) {
      parsedAll = false;
      break;
    }
    std::vector<std::string> pieces = Utilities::StringUtil::Split(parts[i], ":");
    if (pieces.size() < 2 || !ParseNumber(pieces[1], components[i])) {
      parsedAll = false;
      break;
    }
  }
  vector = Platform::Vector3(components[0], components[1], components[2]);
  return parsedAll;
}

std::shared_ptr<GameConfig> GameConfig::Parse(const std::string& file, const std::string& text) {
  auto config = std::make_shared<GameConfig>();
  std::string error;
  std::optional<Platform::Json> json = Platform::ParseJson(file, text, error);
  // This return and the three shape checks below hand back an empty map, not null, so each key
  // falls to the default of its first reader.
  if (!json) {
    Platform::Log::Error(error + "; every tuning value takes its default");
    return config;
  }
  if (!json->is_object()) {
    Platform::Log::Error(Platform::ContentError(
        file, "", std::string("expected an object with a ParamsMap member, found ") + Platform::JsonKind(*json) +
                      "; every tuning value takes its default"));
    return config;
  }
  auto paramsMap = json->find("ParamsMap");
  if (paramsMap == json->end()) {
    Platform::Log::Error(
        Platform::ContentError(file, "", "no ParamsMap member; every tuning value takes its default"));
    return config;
  }
  if (!paramsMap->is_object()) {
    Platform::Log::Error(Platform::ContentError(file, "/ParamsMap",
                                                std::string("expected an object, found ") +
                                                    Platform::JsonKind(*paramsMap) +
                                                    "; every tuning value takes its default"));
    return config;
  }
  // A faulty entry is logged and skipped by itself; the entries after it are still read.
  for (const auto& [name, value] : paramsMap->items()) {
    std::string pointer = Platform::JsonPath("/ParamsMap", name);
    std::optional<GameParam> param = GameParamByName(name);
    if (!param) {
      Platform::Log::Error(Platform::ContentError(file, pointer, "no tuning value has this name; it is ignored"));
      continue;
    }
    // Only numbers are stored here, so a vector in ParamsMap comes from a vector default or from
    // code that writes to the map.
    if (!value.is_number()) {
      Platform::Log::Error(Platform::ContentError(file, pointer,
                                                  std::string("expected a number, found ") + Platform::JsonKind(value) +
                                                      "; the default is used"));
      continue;
    }
    // Checked after narrowing to float, because 1e39 fits a double but lies above the largest
    // float, about 3.4e38.
    auto number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) {
      Platform::Log::Error(
          Platform::ContentError(file, pointer, "the number is too large for a tuning value; the default is used"));
      continue;
    }
    config->ParamsMap[*param] = number;
  }
  return config;
}

std::shared_ptr<GameConfig> GameConfig::Load() {
  Platform::Engine& engine = Platform::Engine::Current();
  // The path serves the messages only; the asset store looks the text up by the resource name.
  std::string file = engine.assetsRoot() + "/resources/" + Name + ".json";
  std::optional<std::string> text = engine.assets().Resource(Name);
  if (!text) {
    Platform::Log::Warning(file + ": not found; every tuning value takes its default");
    return std::make_shared<GameConfig>();
  }
  return Parse(file, *text);
}

}  // namespace Game::Config
