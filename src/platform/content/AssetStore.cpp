/*
 * Loads prefab templates on demand into a private scene and returns the cached root on later
 * requests; named text resources are read anew on each call. Only successful prefab loads are
 * cached, so a failed file is tried again the next time it is asked for.
 */
#include "platform/content/AssetStore.h"

#include <algorithm>
#include <fstream>

#include "platform/content/JsonFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

AssetStore::AssetStore(Engine& engine)
    : _engine(engine), _templates(std::make_unique<Scene>(engine, Scene::Kind::Assets, "Assets", -1)) {}

AssetStore::~AssetStore() = default;

SceneObject* AssetStore::Prefab(const std::string& file, std::string& error) {
  // An entry whose object is gone counts as missing, and the file is loaded again.
  if (auto at = _prefabs.find(file); at != _prefabs.end() && at->second) return at->second.Get();
  if (std::find(_loading.begin(), _loading.end(), file) != _loading.end()) {
    error = file + ": the prefab contains an instance of itself";
    return nullptr;
  }
  if (std::string fault = AssetPathFault(file); !fault.empty()) {
    error = fault;
    return nullptr;
  }
  auto text = ReadTextFile(_engine.assetsRoot() + "/" + file, error);
  if (!text) {
    error = file + ": cannot be opened in " + _engine.assetsRoot();
    return nullptr;
  }
  // Marks the file for as long as it loads, so a request for it from within, directly or through
  // another prefab, is refused instead of recursing without end. The mark is removed before the
  // result is checked, so a failure does not block later tries.
  _loading.push_back(file);
  SceneObject* root = SceneLoader(_engine).LoadPrefab(file, *text, *_templates, error);
  _loading.pop_back();
  if (!root) return nullptr;
  _prefabs[file] = Ref<SceneObject>(root);
  return root;
}

std::optional<std::string> AssetStore::Resource(const std::string& name) const {
  std::string path = _engine.assetsRoot() + "/resources/" + name + ".json";
  // Tells an absent resource apart quietly, before the reader would report an error.
  std::ifstream probe(path);
  if (!probe) return std::nullopt;
  std::string error;
  return ReadTextFile(path, error);
}

}  // namespace Platform
