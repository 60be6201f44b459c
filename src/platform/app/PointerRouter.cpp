/*
 * Merges real pointer events and held direction keys into one PointerState, using two flags to
 * record who holds the press. Press ends a keyboard drag before it starts its own. SetKeys needs
 * repeated calls: the first presses at the rest point, and later ones drag from there.
 */
#include "platform/app/PointerRouter.h"

#include <cmath>

namespace Platform {

void PointerRouter::Press(Vector2 at) {
  if (_keysDriving) {
    _state.Release(_state.position);
    _keysDriving = false;
  }
  _realHeld = true;
  _state.Press(at);
}

void PointerRouter::Move(Vector2 at) {
  // A hovering mouse must not drag the keyboard's stick.
  if (_keysDriving) return;
  _state.MoveTo(at);
}

void PointerRouter::Release(Vector2 at) {
  if (!_realHeld) return;
  _realHeld = false;
  _state.Release(at);
}

void PointerRouter::SetKeys(bool left, bool right, bool up, bool down, int screenWidth, int screenHeight) {
  bool any = left || right || up || down;
  if (_realHeld) return;
  Vector2 rest(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * kRestHeight);
  if (!any) {
    if (_keysDriving) {
      _keysDriving = false;
      _state.Release(_state.position);
    }
    return;
  }
  if (!_keysDriving) {
    // The thumb lands first; the joystick takes its base from where the press is.
    _keysDriving = true;
    _state.Press(rest);
    return;
  }
  Vector2 direction(static_cast<float>(right) - static_cast<float>(left), static_cast<float>(up) - static_cast<float>(down));
  float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Unit length makes a diagonal pull as far as a single key, 115.2 pixels on a screen 960 high.
  // Opposite keys cancel to length 0, which skips the division and leaves the pointer at rest.
  if (length > 0) direction = Vector2(direction.x / length, direction.y / length);
  float pull = static_cast<float>(screenHeight) * kPull;
  _state.MoveTo(Vector2(rest.x + direction.x * pull, rest.y + direction.y * pull));
}

}  // namespace Platform
