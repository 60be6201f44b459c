#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/JsonFile.h"

namespace Platform {

class Engine;
class SceneObject;
class Transform;

// The object at a '/'-separated path of names whose first name is one of `roots`, or nullptr.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path);

// A loaded scene file (or one of the engine's own holders: the objects kept across scenes, and the
// prefab templates). It owns its objects.
class Scene {
 public:
  enum class Kind { Level, KeptAcrossScenes, Assets };

  Scene(Engine& engine, Kind kind, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  // True from the frame its load completes until its unload starts.
  bool isLoaded() const { return _loaded; }
  Kind kind() const { return _kind; }
  Engine& engine() const { return *_engine; }

  // A new active object with an identity transform, a root of this scene or a child of `parent`.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  const std::vector<SceneObject*>& rootObjects() const { return _roots; }
  // A root object by name, or a descendant by a '/'-separated path of names; nullptr when absent.
  SceneObject* Find(const std::string& path) const;
  std::size_t objectCount() const { return _store.size(); }

  // Hooks run only for objects of a live scene; files are built while not live.
  bool live() const { return _live; }

  // The scene file's "settings" member (navigation agent size and the like); an empty object if none.
  const Json& settings() const { return _settings; }
  void SetSettings(Json settings) { _settings = std::move(settings); }

  // Ownership moves between scenes (re-parenting across scenes, objects kept across scenes).
  // Engine internals: they keep the hierarchy as it is, so callers fix roots themselves.
  void Adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Release(SceneObject& object);
  void AddRoot(SceneObject& object, int index = -1);
  void RemoveRoot(SceneObject& object);

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;

  Engine* _engine;
  Kind _kind;
  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  bool _live = false;
  std::vector<std::unique_ptr<SceneObject>> _store;
  std::vector<SceneObject*> _roots;
  Json _settings = Json::object();
};

}  // namespace Platform
