#include "player/Joystick.h"

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "ui/GameHud.h"

namespace Game::Player {

std::string Joystick::ContentFault() const {
  if (!circle) return "circle is not set: the stick's base";
  if (!dot) return "dot is not set: the stick's knob";
  // Each is switched off between touches: the stick's own object (or a parent of it) would switch
  // the stick off with it for good.
  for (const Platform::Transform* at = &transform(); at; at = at->parent()) {
    if (&at->sceneObject() == circle.Get()) return "circle is the stick's own object or one of its parents";
    if (&at->sceneObject() == dot.Get()) return "dot is the stick's own object or one of its parents";
  }
  if (dot->transform().parent() != &circle->transform())
    return "dot is not a child of circle: the knob is measured from the base's centre";
  return "";
}

void Joystick::OnStart() {
  circle->SetActive(false);
  dot->SetActive(false);
}

void Joystick::OnLateFrame() {
  const auto& hud = UI::GameHud::instance;
  if (!hud || !hud->gameMenu || !hud->gameMenu->activeInHierarchy()) {
    Horizontal = 0;
    Vertical = 0;
    return;
  }
  if (Platform::Input::pointerHeld()) {
    _touchPosition = Platform::Input::pointerPosition();
    if (!IsTouched) {
      IsTouched = true;
      circle->SetActive(true);
      dot->SetActive(true);
      const Platform::Vector3 at(_touchPosition.x, _touchPosition.y, 0);
      circle->transform().SetPosition(at);
      dot->transform().SetPosition(at);
    }
    MovePlayer();
  }
  if (Platform::Input::pointerReleased()) {
    // The stick keeps its last values; the player stops because IsTouched is off.
    IsTouched = false;
    circle->SetActive(false);
    dot->SetActive(false);
  }
}

void Joystick::MovePlayer() {
  Platform::Transform& knob = dot->transform();
  knob.SetPosition({_touchPosition.x, _touchPosition.y, 0});
  Platform::Vector3 local = knob.localPosition();
  const Platform::Vector2 offset = Platform::Vector2::ClampMagnitude({local.x, local.y}, maxRadius);
  knob.SetLocalPosition({offset.x, offset.y, 0});
  // The knob's offset in its own units, where maxRadius is measured, not in screen pixels: the
  // HUD's canvas scales with the screen, and a full push must be the same stick (speedKoef x
  // maxRadius) on every screen, not twice as fast on one twice as wide.
  _moveDirection = offset * _speedKoef;
  Horizontal = _moveDirection.x;
  Vertical = _moveDirection.y;
}

}  // namespace Game::Player
