#pragma once

#include "platform/scene/Object.h"

namespace Platform {

class SceneObject;
class Transform;
class ComponentType;

// Something attached to a scene object. The object owns it; others hold Ref<T>.
class Component : public Object {
 public:
  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;
  // False only while a component is being made, before it joins its object.
  bool attached() const { return _owner != nullptr; }

  template <class T>
  T* GetComponent() const;

  // The registered type this component was created as, or nullptr for a type that was never
  // registered (such a component can be added in code but not loaded or cloned).
  const ComponentType* type() const { return _type; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* _owner = nullptr;
  const ComponentType* _type = nullptr;
};

}  // namespace Platform
