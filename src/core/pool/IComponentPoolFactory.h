#pragma once

#include <type_traits>

#include "platform/base/Assert.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Game::UI::Pool {

// Hands out scene components of a requested type from recycled clones of one template.
class IComponentPoolFactory {
 public:
  virtual ~IComponentPoolFactory() = default;

  // The parent under which handed-out clones live.
  virtual Platform::Transform* Content() const = 0;
  // How many clones are handed out now.
  virtual int CountInstances() const = 0;

  // A component of type T on a free clone, placed at position CountInstances() among the parent's
  // children; nullptr when no clone can be made or the clone has no T.
  template <class T>
  T* Get() {
    return Get<T>(CountInstances());
  }
  template <class T>
  T* Get(int sublingIndex) {
    return static_cast<T*>(Take(&Pick<T>, sublingIndex));
  }

  // Takes back the clone that carries `component`; one the pool did not hand out is ignored.
  template <class T>
  void Release(T* component) {
    QC_ASSERT(component != nullptr, "IComponentPoolFactory::Release: the component is null");
    Give(component->sceneObject());
  }

  virtual void ReleaseAllInstances() = 0;
  // Takes back everything and destroys the free clones.
  virtual void Dispose() = 0;

 protected:
  using Picker = Platform::Component* (*)(Platform::SceneObject&);
  virtual Platform::Component* Take(Picker pick, int sublingIndex) = 0;
  virtual void Give(Platform::SceneObject& clone) = 0;

 private:
  template <class T>
  static Platform::Component* Pick(Platform::SceneObject& clone) {
    if constexpr (std::is_same_v<T, Platform::Transform>)
      return &clone.transform();
    else
      return clone.GetComponent<T>();
  }
};

}  // namespace Game::UI::Pool
