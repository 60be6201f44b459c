#pragma once

#include "platform/ui/UiChanges.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ClickEvent.h"

namespace Platform {

template <class T>
class FieldList;
class Graphic;

// A control that clicks when the pointer goes down on it and comes up on it again: a press that
// slides off and is released elsewhere does nothing. Presses reach it through the graphics on
// its object and below it (the topmost graphic under the pointer takes the press, and the nearest
// enabled button above that graphic gets it). While held it shows its pressed look by tinting its
// target graphic.
class Button final : public Behaviour {
 public:
  ClickEvent& onClick() { return _onClick; }

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; UiChanges::Note(); }
  // Interactable, enabled and active, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  // The graphic that shows the button's state; the graphic on its own object when not set.
  const Ref<Graphic>& targetGraphic() const { return _targetGraphic; }
  void SetTargetGraphic(Ref<Graphic> value) { _targetGraphic = std::move(value); UiChanges::Note(); }
  const Color& normalColor() const { return _normalColor; }
  const Color& pressedColor() const { return _pressedColor; }
  const Color& disabledColor() const { return _disabledColor; }
  void SetNormalColor(const Color& value) { _normalColor = value; UiChanges::Note(); }
  void SetPressedColor(const Color& value) { _pressedColor = value; UiChanges::Note(); }
  void SetDisabledColor(const Color& value) { _disabledColor = value; UiChanges::Note(); }

  // Held down by the pointer, which is over it.
  bool isPressed() const { return _pressed; }

  // What a finished press and release does: runs onClick if the button is interactable.
  void Click();

  // For the UI system, which follows the pointer: whether it holds the button down now.
  void SetPressed(bool value);
  // Tints the target graphic for the current state.
  void UpdateLook();

  static void Fields(FieldList<Button>& f);

 protected:
  void OnDisable() override;

 private:
  Graphic* Target() const;

  bool _interactable = true;
  Ref<Graphic> _targetGraphic;
  Color _normalColor = Color::White();
  Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  ClickEvent _onClick;
  bool _pressed = false;
};

}  // namespace Platform
