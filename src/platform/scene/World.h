#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// The scene-wide operations of the current engine, as game code calls them.

// A new object in the active scene (or under `parent`).
SceneObject& CreateSceneObject(std::string name, Transform* parent = nullptr);

// Copies a template (a prefab asset or a live, possibly inactive, object) under `parent`, or into
// the active scene. The copy's creation hooks run inside this call when it is active.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// The copy's counterpart of a component of the template.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
  SceneObject& copy = Instantiate(original.sceneObject(), parent);
  const auto& from = original.sceneObject().components();
  for (std::size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == &original) return static_cast<T&>(*copy.components()[i]);
  QC_ASSERT(false, "Instantiate: the component does not belong to its object");
  return *static_cast<T*>(nullptr);
}

// At the end of the frame (after the late hooks), or after `delaySeconds` of game time.
void Destroy(Object& target, float delaySeconds = 0);
void KeepAcrossScenes(SceneObject& object);
// Keeps a plain object alive until the end of the frame (a mediator dropped by its own handler).
void ReleaseAfterFrame(std::shared_ptr<void> keepAlive);

namespace Detail {
template <class T>
void FindIn(SceneObject& object, std::vector<T*>& out, bool firstOnly) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (auto* match = dynamic_cast<T*>(component.get())) {
      out.push_back(match);
      if (firstOnly) return;
    }
  }
  for (Transform* child : object.transform().children()) {
    FindIn(child->sceneObject(), out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
template <class T>
void FindAllInto(std::vector<T*>& out, bool firstOnly) {
  Engine& engine = Engine::Current();
  for (SceneObject* root : engine.keptAcrossScenes().rootObjects()) {
    FindIn(*root, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
  for (const auto& scene : engine.loadedScenes()) {
    for (SceneObject* root : scene->rootObjects()) {
      FindIn(*root, out, firstOnly);
      if (firstOnly && !out.empty()) return;
    }
  }
}
}  // namespace Detail

// Components of type T on active objects of every loaded scene, in scene order.
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> found;
  Detail::FindAllInto(found, false);
  return found;
}
template <class T>
T* FindFirst() {
  std::vector<T*> found;
  Detail::FindAllInto(found, true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace Platform
