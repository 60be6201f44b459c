/*
 * Turns build.json into the list of scenes, the 32 layer names and the raw physics and rendering
 * settings. Parsing stops at the first fault, returns nothing and leaves an error naming the file
 * and the JSON path, so a caller never sees a half-filled list. Scenes are required; layers and
 * the two settings sections are optional.
 */
#include "platform/content/BuildList.h"

#include <charconv>

#include "platform/content/JsonFile.h"

namespace Platform {

int BuildList::LayerOf(const std::string& name) const {
  // Unnamed layers hold empty strings, so without the test for an empty name a lookup of "" would
  // return the first free index. If two layers share a name, the lower index wins.
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (!name.empty() && layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::optional<BuildList> BuildList::Load(const std::string& assetsRoot, std::string& error) {
  auto text = ReadTextFile(assetsRoot + "/build.json", error);
  if (!text) return std::nullopt;
  return Parse("build.json", *text, error);
}

std::optional<BuildList> BuildList::Parse(const std::string& file, const std::string& text, std::string& error) {
  auto document = ParseJson(file, text, error);
  if (!document) return std::nullopt;
  BuildList list;
  // The engine's own layers; the build list names the game's.
  list.layers[0] = "Default";
  list.layers[1] = "TransparentFX";
  list.layers[2] = "Ignore Raycast";
  list.layers[4] = "Water";
  list.layers[5] = "UI";
  if (!document->is_object()) {
    error = ContentError(file, "", "expected an object");
    return std::nullopt;
  }
  // An empty array is refused too, so a parsed list has at least the scene at index 0.
  auto scenes = document->find("scenes");
  if (scenes == document->end() || !scenes->is_array() || scenes->empty()) {
    error = ContentError(file, "/scenes", "expected a non-empty array of scene files (index 0 is the game scene)");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    if (!(*scenes)[i].is_string()) {
      error = ContentError(file, JsonPath("/scenes", i), "expected a scene file name");
      return std::nullopt;
    }
    // Path faults are caught here, so a bad entry is reported by its index in the array rather
    // than when the scene is opened.
    if (std::string fault = AssetPathFault((*scenes)[i].get<std::string>()); !fault.empty()) {
      error = ContentError(file, JsonPath("/scenes", i), fault);
      return std::nullopt;
    }
    list.scenes.push_back((*scenes)[i].get<std::string>());
  }
  if (auto layers = document->find("layers"); layers != document->end()) {
    if (!layers->is_object()) {
      error = ContentError(file, "/layers", "expected an object of layer names by index");
      return std::nullopt;
    }
    for (const auto& [key, value] : layers->items()) {
      std::string pointer = JsonPath("/layers", key);
      int index = -1;
      auto [end, fault] = std::from_chars(key.data(), key.data() + key.size(), index);
      // The whole key must be a number: "8" gives 8, while "8x" stops at the x and becomes -1, as
      // does an empty key, and the range check below then refuses it.
      if (fault != std::errc() || end != key.data() + key.size()) index = -1;
      if (index < 0 || index > 31) {
        error = ContentError(file, pointer, "expected a layer index from 0 to 31");
        return std::nullopt;
      }
      if (!value.is_string()) {
        error = ContentError(file, pointer, "expected the layer's name");
        return std::nullopt;
      }
      // The file may rename the built-in layers as well: a key of "4" replaces "Water".
      list.layers[static_cast<std::size_t>(index)] = value.get<std::string>();
    }
  }
  // Only the outer shape is checked here and the contents are kept as they are; a section left out
  // stays an empty object.
  for (const char* section : {"physics", "rendering"}) {
    if (auto at = document->find(section); at != document->end()) {
      if (!at->is_object()) {
        error = ContentError(file, std::string("/") + section, "expected an object");
        return std::nullopt;
      }
      (section[0] == 'p' ? list.physics : list.rendering) = *at;
    }
  }
  return list;
}

}  // namespace Platform
