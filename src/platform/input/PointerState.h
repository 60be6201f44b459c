#pragma once

#include "platform/math/Vector2.h"

namespace Platform {

// The primary pointer (a finger or the mouse) as of the current frame. The window feeds it from
// real events; headless runs feed it from a script before each frame.
struct PointerState {
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  Vector2 position;       // pixels, origin bottom-left

  // Moves to the next frame's state: `down` is whether the pointer is held during it.
  void Feed(bool down, Vector2 at) {
    pressed = down && !held;
    released = !down && held;
    held = down;
    position = at;
  }

  // Event by event, for a window that receives them between frames: BeginFrame, then the frame's
  // events in order. A press and a release that both arrive before one frame (a quick tap) report
  // both `pressed` and `released` in that frame, with `held` false, so the tap is not lost.
  void BeginFrame() {
    pressed = false;
    released = false;
  }
  void Press(Vector2 at) {
    if (!held) pressed = true;
    held = true;
    position = at;
  }
  void MoveTo(Vector2 at) { position = at; }
  void Release(Vector2 at) {
    if (held) released = true;
    held = false;
    position = at;
  }
};

}  // namespace Platform
