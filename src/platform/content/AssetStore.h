#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace Platform {

class Engine;
class SceneObject;

// Prefab templates, loaded once per file on first use and kept for the run. Templates live in a
// scene of their own that is never live: they run no hooks and are never found by FindAll.
class AssetStore {
 public:
  explicit AssetStore(Engine& engine);
  ~AssetStore();

  // The template root of a prefab file (a path below the assets folder), or nullptr with `error`.
  SceneObject* Prefab(const std::string& file, std::string& error);

  // Packaged text by name: assets/resources/NAME.json; absent when there is no such file.
  std::optional<std::string> Resource(const std::string& name) const;

  Scene& templates() { return *_templates; }

 private:
  Engine& _engine;
  std::unique_ptr<Scene> _templates;
  std::map<std::string, Ref<SceneObject>> _prefabs;
  std::vector<std::string> _loading;  // files being loaded now, to refuse a prefab that contains itself
};

}  // namespace Platform
