#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"

namespace Platform {

// What a system makes of each component type (a renderer, a light, a canvas...), sorted out by
// casts the first time a type is met and found by the address of its type_info after that: the
// systems that walk the scene every frame would otherwise spend most of it in dynamic_cast. The
// table only grows when a type is met for the first time, so a steady frame allocates nothing.
template <class Kind>
class KindCache {
 public:
  // `classify(component)` gives the kind of a type not met before.
  template <class Classify>
  Kind Of(const Component& component, Classify&& classify) {
    const std::type_info* type = &typeid(component);
    if (!_slots.empty()) {
      for (std::size_t at = Hash(type) & (_slots.size() - 1);; at = (at + 1) & (_slots.size() - 1)) {
        const Slot& slot = _slots[at];
        if (slot.type == type) return slot.kind;
        if (!slot.type) break;
      }
    }
    const Kind kind = classify(component);
    if ((_count + 1) * 2 > _slots.size()) Grow();
    Insert(type, kind);
    return kind;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    Kind kind{};
  };

  static std::size_t Hash(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 20);
  }

  void Insert(const std::type_info* type, Kind kind) {
    std::size_t at = Hash(type) & (_slots.size() - 1);
    while (_slots[at].type) at = (at + 1) & (_slots.size() - 1);
    _slots[at] = {type, kind};
    ++_count;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    _count = 0;
    for (const Slot& slot : old)
      if (slot.type) Insert(slot.type, slot.kind);
  }

  std::vector<Slot> _slots;
  std::size_t _count = 0;
};

}  // namespace Platform
