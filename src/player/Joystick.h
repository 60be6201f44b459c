#pragma once

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Game::Player {

// The floating stick of the HUD: its base appears where the thumb lands and stays there until
// release; the knob follows the thumb within maxRadius of the base. The stick vector grows
// linearly with the knob's offset in the knob's local units (no dead zone, no normalisation), so
// a full push is speedKoef x maxRadius on any screen: the shipped 50 gives a length of 1, the
// player's configured Speed. It updates in the late pass, so the player's movement in the next
// frame reads it.
class Joystick : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<Joystick>& f) {
    f("circle", &Joystick::circle)("dot", &Joystick::dot)("maxRadius", &Joystick::maxRadius);
  }

  // The base and the knob, a child of the base, each apart from the stick's own object.
  std::string ContentFault() const;

  // The base and the knob, a child of the base, in a screen-space canvas (positions in pixels).
  Platform::Ref<Platform::SceneObject> circle;
  Platform::Ref<Platform::SceneObject> dot;
  // In the knob's local units.
  float maxRadius = 100;
  bool IsTouched = false;
  float Horizontal = 0;
  float Vertical = 0;

  Platform::Vector2 touchPosition() const { return _touchPosition; }
  Platform::Vector2 moveDirection() const { return _moveDirection; }
  float speedKoef() const { return _speedKoef; }

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void MovePlayer();

  Platform::Vector2 _touchPosition;
  Platform::Vector2 _moveDirection;
  float _speedKoef = 0.02f;
};

}  // namespace Game::Player
