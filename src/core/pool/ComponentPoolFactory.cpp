/*
 * Lends out clones of one template and takes them back for reuse. Take moves a clone, queued or
 * newly made, into the handed-out list; Give and ReleaseAllInstances hide it, park it and queue it
 * again. _instanceIndex mirrors the positions in _instances, so the two must change together.
 */
#include "core/pool/ComponentPoolFactory.h"

#include "platform/scene/World.h"

namespace Game::UI::Pool {

void ComponentPoolFactory::OnCreate() {
  if (!_instances.empty()) return;
  // Nothing is released between these calls, so an empty queue makes each one clone anew: _count 3
  // leaves three free clones.
  for (int i = 0; i < _count; ++i) Get<Platform::Transform>();
  ReleaseAllInstances();
}

Platform::Component* ComponentPoolFactory::Take(Picker pick, int sublingIndex) {
  // A clone destroyed behind the pool's back is forgotten rather than handed out.
  while (!_pool.empty() && !_pool.front()) _pool.pop_front();
  bool created = false;
  if (_pool.empty()) {
    if (!_template) return nullptr;
    _pool.emplace_back(Platform::Instantiate(*_template));
    created = true;
  }
  Platform::SceneObject& clone = *_pool.front();
  _pool.pop_front();

  Platform::Component* component = pick(clone);
  if (!component) return nullptr;

  // Without separate storage a reused clone never left _content, so only a new one needs a parent.
  if (created || HasSeparateStorage()) clone.transform().SetParent(_content.Get(), false);
  AddInstance(clone);
  if (!clone.activeSelf()) clone.SetActive(true);
  if (clone.transform().GetSiblingIndex() != sublingIndex) clone.transform().SetSiblingIndex(sublingIndex);
  return component;
}

void ComponentPoolFactory::Give(Platform::SceneObject& clone) {
  // This also keeps a second release from queueing the same clone twice.
  if (!IsInstance(clone)) return;
  clone.SetActive(false);
  Park(clone);
  _pool.emplace_back(clone);
  RemoveInstance(clone);
}

void ComponentPoolFactory::ReleaseAllInstances() {
  for (const auto& instance : _instances) {
    if (!instance) continue;
    instance->SetActive(false);
    Park(*instance);
    _pool.push_back(instance);
  }
  _instances.clear();
  _instanceIndex.clear();
}

void ComponentPoolFactory::PutInstancesToPool() {
  std::deque<Platform::Ref<Platform::SceneObject>> pool;
  for (const auto& instance : _instances)
    if (instance) pool.push_back(instance);
  // Handed-out clones go first: with A and B out and C free, the queue becomes A, B, C. IsInstance
  // reads the index, so the clearing must wait.
  for (const auto& free : _pool)
    if (free && !IsInstance(*free)) pool.push_back(free);
  _pool = std::move(pool);
  _instances.clear();
  _instanceIndex.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
  for (const auto& free : _pool)
    if (free) free->SetActive(false);
}

void ComponentPoolFactory::Dispose() {
  // Queues the handed-out clones too, so one loop destroys them all.
  ReleaseAllInstances();
  for (const auto& free : _pool)
    if (free) Platform::Destroy(*free);
  _pool.clear();
}

bool ComponentPoolFactory::IsInstance(const Platform::SceneObject& clone) const {
  auto at = _instanceIndex.find(&clone);
  return at != _instanceIndex.end() && _instances[at->second].Get() == &clone;
}

void ComponentPoolFactory::Park(Platform::SceneObject& clone) {
  if (_poolStorage) clone.transform().SetParent(_poolStorage.Get(), false);
}

void ComponentPoolFactory::AddInstance(Platform::SceneObject& clone) {
  _instanceIndex.emplace(&clone, _instances.size());
  _instances.emplace_back(clone);
}

// Swap with the last one: the order stays repeatable, and removal stays constant time.
void ComponentPoolFactory::RemoveInstance(Platform::SceneObject& clone) {
  auto at = _instanceIndex.find(&clone);
  std::size_t index = at->second;
  _instanceIndex.erase(at);
  // Removing B from A, B, C moves C into slot 1 and updates its index; a clone already last is
  // just popped.
  if (index + 1 != _instances.size()) {
    _instances[index] = std::move(_instances.back());
    if (Platform::SceneObject* moved = _instances[index].Get()) _instanceIndex[moved] = index;
  }
  _instances.pop_back();
}

}  // namespace Game::UI::Pool
