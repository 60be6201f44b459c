#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/pool/IComponentPoolFactory.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::UI::Pool {

// A scene component that recycles clones of `_template`: handed-out clones live under `_content`,
// free ones wait inactive in a first-in-first-out queue (under `_poolStorage` when that is set).
// Clones are never destroyed while the pool lives, except by Dispose.
class ComponentPoolFactory : public Platform::Behaviour, public IComponentPoolFactory {
 public:
  static void Fields(Platform::FieldList<ComponentPoolFactory>& f) {
    f("_template", &ComponentPoolFactory::_template);
    f("_count", &ComponentPoolFactory::_count);
    f("_content", &ComponentPoolFactory::_content);
    f("_poolStorage", &ComponentPoolFactory::_poolStorage);
  }

  Platform::Transform* Content() const override { return _content.Get(); }
  // What the pool clones (set in the scene file), for the checks of those who take from it.
  const Platform::SceneObject* Template() const { return _template.Get(); }
  std::string ContentFault() const {
    if (!_template) return "_template is not set: the pool has nothing to clone";
    if (_count < 0) return "_count is negative: it is how many clones are made up front";
    return "";
  }
  int CountInstances() const override { return static_cast<int>(_instances.size()); }

  void ReleaseAllInstances() override;
  // Makes every handed-out clone free again without hiding or moving it: it stays visible until
  // it is handed out again or hidden.
  void PutInstancesToPool();
  void HideUnusedInstances();
  void Dispose() override;

 protected:
  void OnCreate() override;
  Platform::Component* Take(Picker pick, int sublingIndex) override;
  void Give(Platform::SceneObject& clone) override;

 private:
  bool HasSeparateStorage() const { return _poolStorage && _poolStorage.Get() != _content.Get(); }
  bool IsInstance(const Platform::SceneObject& clone) const;
  void Park(Platform::SceneObject& clone);
  void AddInstance(Platform::SceneObject& clone);
  void RemoveInstance(Platform::SceneObject& clone);

  // Set in the scene file; the storage may be left empty or be the content parent itself.
  Platform::Ref<Platform::SceneObject> _template;
  int _count = 0;
  Platform::Ref<Platform::Transform> _content;
  Platform::Ref<Platform::Transform> _poolStorage;

  // The handed-out clones, with each one's place in the list for a constant-time membership test.
  // A list rather than a hash set alone, so that the order of ReleaseAllInstances is repeatable.
  std::vector<Platform::Ref<Platform::SceneObject>> _instances;
  std::unordered_map<const Platform::SceneObject*, std::size_t> _instanceIndex;
  std::deque<Platform::Ref<Platform::SceneObject>> _pool;
};

}  // namespace Game::UI::Pool
