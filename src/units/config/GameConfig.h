#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/Vector3.h"
#include "units/config/GameParam.h"

namespace Game::Config {

// The tuning values by key. Every read passes a default, which is used, and remembered, when the
// configuration does not hold the key: a later read of that key with another default still gets
// the first one.
class GameConfig {
 public:
  // The name of the packaged resource.
  static constexpr const char* Name = "config";

  using Value = std::variant<float, Platform::Vector3>;

  GameConfig() = default;

  // Reading a key that holds a vector fails with std::invalid_argument.
  float GetValue(GameParam param, float defautValue);
  // A held number is read as the text of a vector; one that does not parse as a vector fails with
  // std::invalid_argument.
  Platform::Vector3 GetValue(GameParam param, Platform::Vector3 defautValue);

  // "(1, 2, 3)" or the text of an object {"x": 1, "y": 2, "z": 3}; false, with the components not
  // read left 0, when any of the three does not parse.
  static bool TryParseVector3(std::string_view value, Platform::Vector3& vector);

  // The configuration in the text of `file`: an object whose member ParamsMap maps GameParam names
  // to numbers. Faults go to the error log with the file and the place; the keys they concern
  // keep their defaults, and a text that is no such object gives an empty configuration.
  static std::shared_ptr<GameConfig> Parse(const std::string& file, const std::string& text);
  // The configuration from the packaged "config" resource; with no such resource, an empty one.
  static std::shared_ptr<GameConfig> Load();

  std::map<GameParam, Value> ParamsMap;
};

}  // namespace Game::Config
