#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Platform::UiChanges {

// Counts the changes of UI settings that move or reshape what is laid out (anchors, sizes,
// spacing, group alpha and blocking, a canvas's scaling and order, a button's colours and
// interactable state). With the engine's change count and the placement count it tells the UI
// system when the layout it has is still the one it would make.
inline uint64_t version = 0;
inline void Note() { ++version; }

// Counts the changes of what a graphic draws in its rectangle without moving anything (colour,
// tint, texture, text, fill, a shadow's look): with the layout's own counts it tells the UI
// system when the quads it drew last are still the ones it would draw.
inline uint64_t lookVersion = 0;
inline void NoteLook() { ++lookVersion; }

// Sets a field that the quads are drawn from, counting a change only when the value differs
// (bit for bit for plain values), so a label given the same text every frame costs nothing.
template <class T, class V>
void SetLook(T& field, V&& value) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    const T next = std::forward<V>(value);
    if (std::memcmp(&field, &next, sizeof(T)) == 0) return;
    field = next;
  } else {
    if (field == value) return;
    field = std::forward<V>(value);
  }
  NoteLook();
}

}  // namespace Platform::UiChanges
