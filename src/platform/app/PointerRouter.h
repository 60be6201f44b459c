#pragma once

#include "platform/input/PointerState.h"
#include "platform/math/Vector2.h"

namespace Platform {

// Brings the devices of a desktop to the one primary pointer the game reads: the mouse or a touch
// as they come, and the arrow keys or WASD as if a thumb held the joystick: a press at a resting
// point in the lower middle of the screen, then a drag towards the keys' direction, and a release
// when the keys are let go. A real pointer always wins: pressing it ends a keyboard drag, and keys
// are ignored while it is held. A scripted pointer feeds the same calls.
class PointerRouter {
 public:
  explicit PointerRouter(PointerState& state) : _state(state) {}

  // At the start of each frame's events.
  void BeginFrame() { _state.BeginFrame(); }

  // The mouse's left button or the primary finger; positions in pixels from the bottom-left.
  void Press(Vector2 at);
  void Move(Vector2 at);
  void Release(Vector2 at);

  // After the frame's events: which direction keys are held now, on a screen of this size.
  void SetKeys(bool left, bool right, bool up, bool down, int screenWidth, int screenHeight);

  bool keysDriving() const { return _keysDriving; }
  Vector2 position() const { return _state.position; }
  // Where a keyboard drag rests and how far it pulls, as fractions of the screen height.
  static constexpr float kRestHeight = 0.3f;
  static constexpr float kPull = 0.12f;

 private:
  PointerState& _state;
  bool _realHeld = false;
  bool _keysDriving = false;
};

}  // namespace Platform
