#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/base/Assert.h"
#include "platform/scene/Object.h"

namespace Platform {

// A weak handle to a scene object or component. It reads empty once its target is destroyed, which
// is how game code asks "does it still exist". Dereferencing an empty Ref asserts.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _anchor(target ? static_cast<const Object*>(target)->Anchor() : nullptr) {}
  Ref(T& target) : _anchor(static_cast<const Object&>(target).Anchor()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : _anchor(other.AnchorHandle()) {}

  // The target, or nullptr once it is destroyed.
  T* Get() const {
    // Checked here rather than on the class so that a Ref may name a type declared later.
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T to be a scene object or component");
    return _anchor && _anchor->target ? static_cast<T*>(_anchor->target) : nullptr;
  }

  explicit operator bool() const { return Get() != nullptr; }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  void Reset() { _anchor.reset(); }

  const std::shared_ptr<Detail::Anchor>& AnchorHandle() const { return _anchor; }

  // Two Refs are equal when they name the same target; a destroyed target equals nullptr.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  // Ref<T> to a type derived from T when the target is one, else empty.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T& Checked() const {
    T* target = Get();
    QC_ASSERT(target != nullptr,
              "Dereferenced an empty Ref: its target was destroyed or never set. Test the Ref with "
              "`if (ref)` before using it.");
    return *target;
  }

  std::shared_ptr<Detail::Anchor> _anchor;
};

}  // namespace Platform
