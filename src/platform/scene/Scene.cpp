/*
 * Keeps a scene's objects in two lists: _store owns them in no meaningful order, while _roots
 * holds plain pointers in hierarchy order, which path lookups start from. Adopt and Release change
 * only ownership, AddRoot and RemoveRoot only the root list, so moving a root between scenes takes
 * both pairs.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/base/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Scene::Scene(Engine& engine, Kind kind, std::string name, int buildIndex)
    : _engine(&engine), _kind(kind), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
  // Children go before parents so no transform points at a freed parent while tearing down.
  _roots.clear();
  while (!_store.empty()) _store.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  // Taken before the move empties `object`; the reference stays valid because only the owning
  // pointer moves.
  SceneObject& created = *object;
  Adopt(std::move(object));
  AddRoot(created);
  if (parent) created.transform().SetParent(parent, false);
  _engine->MarkOrderDirty();
  return created;
}

SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  std::size_t slash = path.find('/');
  // "a/b/c" gives "a" here and leaves "b/c" for Transform::Find; without a slash this is the whole
  // path.
  std::string_view first = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    // A miss moves on to the next root, since several roots may share a name.
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->sceneObject();
  }
  return nullptr;
}

SceneObject* Scene::Find(const std::string& path) const { return FindByPath(_roots, path); }

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->_scene = this;
  _store.push_back(std::move(object));
}

// The object's _scene still names this scene until another one adopts it.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  auto at = std::find_if(_store.begin(), _store.end(), [&](const auto& owned) { return owned.get() == &object; });
  QC_ASSERT(at != _store.end(), "Scene::Release: the object does not belong to this scene");
  std::unique_ptr<SceneObject> released = std::move(*at);
  // Order in the store does not matter (hook order follows the hierarchy), so swap-remove.
  *at = std::move(_store.back());
  _store.pop_back();
  return released;
}

void Scene::AddRoot(SceneObject& object, int index) {
  // With three roots, -1 or 7 becomes 3, which appends.
  if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
  _roots.insert(_roots.begin() + index, &object);
}

void Scene::RemoveRoot(SceneObject& object) {
  auto at = std::find(_roots.begin(), _roots.end(), &object);
  if (at != _roots.end()) _roots.erase(at);
}

}  // namespace Platform
