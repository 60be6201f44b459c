#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Scene;
class Engine;

// An object of a scene: a name, a layer, an active flag, a transform and ordered components.
// Created through a scene (Scene::CreateObject, CreateSceneObject, Instantiate or a scene file);
// owned by its scene.
class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string value) { _name = std::move(value); }
  int layer() const { return _layer; }
  void SetLayer(int value);

  bool activeSelf() const { return _active; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);

  Transform& transform() { return *_transform; }
  const Transform& transform() const { return *_transform; }
  Scene& scene() const { return *_scene; }
  // True after Destroy was asked for it (or an ancestor) and before it happens.
  bool destroying() const { return _destroying; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                  "AddComponent takes a component type other than Transform");
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& added = *component;
    Attach(std::move(component), nullptr);
    return added;
  }

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return _transform.get();
    } else {
      for (const auto& component : _components)
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
      return nullptr;
    }
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components)
      if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  }

  // This object's component or the first one found depth-first among its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->children())
      if (T* found = child->sceneObject().template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (Transform* child : _transform->children())
      child->sceneObject().GetComponentsInChildren(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* at = _transform.get(); at; at = at->parent())
      if (T* found = at->sceneObject().template GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Adds a component the caller constructed, as a registered type when `type` is given.
  Component& Attach(std::unique_ptr<Component> component, const ComponentType* type);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  SceneObject(Scene& scene, std::string name);

  void RefreshActiveInHierarchy(bool notify);

  std::string _name;
  int _layer = 0;
  bool _active = true;
  bool _activeInHierarchy = true;
  bool _destroying = false;
  Scene* _scene;
  std::unique_ptr<Transform> _transform;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

}  // namespace Platform
