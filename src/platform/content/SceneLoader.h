#pragma once

#include <string>
#include <vector>

#include "platform/content/JsonFile.h"
#include "platform/scene/Scene.h"

namespace Platform {

class Engine;
class SceneObject;
class Component;

// Builds objects from scene and prefab files (the same shape: a tree of objects). A file with any
// fault is refused whole, with the file, the JSON path and what was expected.
class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : _engine(engine) {}

  // A scene file below the assets folder, built into `scene` (which must not be live yet); a Tiled
  // map (.tmj) is read into the same objects.
  bool LoadFile(const std::string& file, Scene& scene, std::string& error);
  // The same from text; `file` names it in errors.
  bool LoadText(const std::string& file, const std::string& text, Scene& scene, std::string& error);
  // A scene document already read (a level scene file's, or one read from a Tiled map).
  bool LoadDocument(const std::string& file, const Json& document, Scene& scene, std::string& error);
  // A prefab file: exactly one root object, built into `scene` (the asset store's templates).
  SceneObject* LoadPrefab(const std::string& file, const std::string& text, Scene& scene, std::string& error);

 private:
  struct PendingFields {
    Component* component;
    const Json* json;
    std::string pointer;
    bool overrides;  // a prefab instance's "set": only the named fields
  };
  struct Build {
    std::string file;
    Scene* scene;
    std::vector<SceneObject*> roots;
    std::vector<PendingFields> fields;
    std::string error;
  };

  bool BuildObjects(Build& build, const Json& document);
  SceneObject* BuildObject(Build& build, const Json& json, const std::string& pointer, Transform* parent);
  bool ApplyPlacement(Build& build, SceneObject& object, const Json& json, const std::string& pointer);
  bool FillFields(Build& build);
  void Discard(Build& build);

  Engine& _engine;
};

}  // namespace Platform
