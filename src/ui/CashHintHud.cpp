/*
 * Shows a cash count and its opacity; without a group the alpha reads 0, and setting 0 or less
 * switches the whole object off.
 */
#include "ui/CashHintHud.h"

#include <string>

#include "platform/scene/SceneObject.h"

namespace Game::UI {

float CashHintHud::Alpha() const { return _cgIconWithText ? _cgIconWithText->alpha() : 0.0f; }

void CashHintHud::SetAlpha(float value) {
  sceneObject().SetActive(value > 0);
  if (_cgIconWithText) _cgIconWithText->SetAlpha(value);
}

void CashHintHud::SetValue(int value) {
  _value = value;
  if (_txtHint) _txtHint->SetText(std::string("+").append(std::to_string(value)));
}

}  // namespace Game::UI
