#pragma once

#include "platform/math/Vector2.h"

namespace Platform {

// The current engine's primary pointer, as game code reads it: a touch or the left mouse button.
struct Input {
  // Down during this frame.
  static bool pointerHeld();
  // Went down in this frame.
  static bool pointerPressed();
  // Went up in this frame (a tap within one frame is both pressed and released).
  static bool pointerReleased();
  // Pixels from the bottom-left corner of the screen; the last known place while not held.
  static Vector2 pointerPosition();
};

}  // namespace Platform
