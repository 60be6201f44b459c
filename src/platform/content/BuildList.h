#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

// assets/build.json: the ordered scene files (index 0 the game scene), the layer names, and the
// physics and rendering settings shared by every scene.
struct BuildList {
  std::vector<std::string> scenes;
  std::array<std::string, 32> layers;
  nlohmann::ordered_json physics = nlohmann::ordered_json::object();
  nlohmann::ordered_json rendering = nlohmann::ordered_json::object();

  // The layer of that name, or -1.
  int LayerOf(const std::string& name) const;

  static std::optional<BuildList> Load(const std::string& assetsRoot, std::string& error);
  static std::optional<BuildList> Parse(const std::string& file, const std::string& text, std::string& error);
};

}  // namespace Platform
