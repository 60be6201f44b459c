/*
 * Decides whether a button may click, runs its click event and tints its graphic to match. The
 * look is not stored: UpdateLook works it out from the current state whenever it is called.
 */
#include "platform/ui/Button.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Button::Fields(FieldList<Button>& f) {
  f("interactable", &Button::_interactable)("targetGraphic", &Button::_targetGraphic);
  f("normalColor", &Button::_normalColor)("pressedColor", &Button::_pressedColor)("disabledColor", &Button::_disabledColor);
  f("onClick", &Button::_onClick);
}

bool Button::IsInteractable() const {
  if (!_interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group beside the button counts too. One
  // enabled group that forbids interaction is enough; disabled groups are passed over.
  for (const Transform* at = &transform(); at; at = at->parent()) {
    const auto* group = at->sceneObject().GetComponent<CanvasGroup>();
    if (group && group->enabled() && !group->interactable()) return false;
  }
  return true;
}

void Button::Click() {
  // Checked at the moment of the click, so a button switched off while held down does not fire.
  if (IsInteractable()) _onClick.Invoke();
}

void Button::SetPressed(bool value) {
  _pressed = value;
  UpdateLook();
}

void Button::UpdateLook() {
  Graphic* target = Target();
  if (!target) return;
  // The disabled colour wins even while the button is pressed.
  if (!IsInteractable())
    target->SetTint(_disabledColor);
  else
    target->SetTint(_pressed ? _pressedColor : _normalColor);
}

void Button::OnDisable() {
  // A switched-off button leaves its graphic as it would be without it.
  _pressed = false;
  if (Graphic* target = Target()) target->SetTint(Color::White());
}

Graphic* Button::Target() const {
  if (Graphic* set = _targetGraphic.Get()) return set;
  return GetComponent<Graphic>();
}

}  // namespace Platform
