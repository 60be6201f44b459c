// Trigger volumes: at each fixed step every trigger's contents are found again and compared with
// what it held, and the differences are told to its object's behaviours as entries and exits.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void PhysicsWorld::Impl::UpdateVolumes() {
  events.clear();
  for (int trigger : triggers) {
    ColliderSlot& slot = colliders[trigger];
    Vector3 min, max;
    slot.shape.Bounds(min, max);
    candidates.clear();
    QueryBox(min, max, ~0, [&](int index) {
      candidates.push_back(index);
      return true;
    });
    found.clear();
    SceneObject& owner = slot.collider->sceneObject();
    for (int index : candidates) {
      ColliderSlot& other = colliders[index];
      if (index == trigger || &other.collider->sceneObject() == &owner) continue;
      if (slot.shape.Overlaps(other.shape)) found.push_back({index, other.serial});
    }
    std::sort(found.begin(), found.end(), Detail::BySerial);
    SlotRef self{trigger, slot.serial};
    auto before = slot.inside.begin(), beforeEnd = slot.inside.end();
    auto now = found.begin(), nowEnd = found.end();
    while (before != beforeEnd || now != nowEnd) {
      if (now == nowEnd || (before != beforeEnd && before->serial < now->serial)) {
        events.push_back({self, *before++, false});
      } else if (before == beforeEnd || now->serial < before->serial) {
        events.push_back({self, *now++, true});
      } else {
        ++before, ++now;
      }
    }
  }
  // Handlers may switch colliders off or destroy them; each event is checked as it comes.
  for (std::size_t i = 0; i < events.size(); ++i) {
    VolumeEvent event = events[i];
    if (!Valid(event.trigger) || !Valid(event.other)) continue;
    ColliderSlot& slot = colliders[event.trigger.slot];
    auto at = std::lower_bound(slot.inside.begin(), slot.inside.end(), event.other, Detail::BySerial);
    bool holds = at != slot.inside.end() && at->serial == event.other.serial;
    if (event.enter == holds) continue;
    if (event.enter)
      slot.inside.insert(at, event.other);
    else
      slot.inside.erase(at);
    SceneObject& owner = slot.collider->sceneObject();
    Collider& other = *colliders[event.other.slot].collider;
    if (event.enter)
      engine.SendVolumeEntered(owner, other);
    else
      engine.SendVolumeExited(owner, other);
  }
}

void PhysicsWorld::Impl::LeaveVolumes(int index, std::vector<SlotRef>& holders, std::vector<SlotRef>& contents) {
  ColliderSlot& slot = colliders[index];
  const uint64_t serial = slot.serial;
  // Leaving is an exit from every volume it was in, and for a trigger, of everything in it.
  for (int trigger : triggers) {
    auto& inside = colliders[trigger].inside;
    auto at = std::find_if(inside.begin(), inside.end(), [&](const SlotRef& r) { return r.serial == serial; });
    if (at == inside.end()) continue;
    inside.erase(at);
    holders.push_back({trigger, colliders[trigger].serial});
  }
  contents.swap(slot.inside);
  triggers.erase(std::remove(triggers.begin(), triggers.end(), index), triggers.end());
}

}  // namespace Platform
