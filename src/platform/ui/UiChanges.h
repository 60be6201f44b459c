#pragma once

#include <cstdint>

namespace Platform::UiChanges {

// Counts the changes of UI settings that move or reshape what is laid out (anchors, sizes,
// spacing, group alpha and blocking, a canvas's scaling and order, a button's colours and
// interactable state). With the engine's change count and the placement count it tells the UI
// system when the layout it has is still the one it would make.
inline uint64_t version = 0;
inline void Note() { ++version; }

}  // namespace Platform::UiChanges
