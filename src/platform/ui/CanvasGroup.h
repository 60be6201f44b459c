#pragma once

#include "platform/ui/UiChanges.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

template <class T>
class FieldList;

// Settings for a whole UI subtree: its alpha multiplies every graphic below (nested groups
// multiply), and it can make the buttons below ignore the pointer or let presses pass through.
class CanvasGroup final : public Behaviour {
 public:
  float alpha() const { return _alpha; }
  void SetAlpha(float value) { _alpha = value; UiChanges::Note(); }
  // Off: the buttons below do not click.
  bool interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; UiChanges::Note(); }
  // Off: the graphics below do not catch presses, which reach whatever lies beneath.
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; UiChanges::Note(); }

  static void Fields(FieldList<CanvasGroup>& f);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

}  // namespace Platform
