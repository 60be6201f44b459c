#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Game::UI {

// The hint of the cash collected lately ("+3"), faded through one group so that its icon and text
// fade together; its object is switched off while it is fully faded.
class CashHintHud : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<CashHintHud>& f) {
    f("_cgIconWithText", &CashHintHud::_cgIconWithText)("_txtHint", &CashHintHud::_txtHint);
  }

  float Alpha() const;
  void SetAlpha(float value);
  int Value() const { return _value; }
  void SetValue(int value);

 private:
  Platform::Ref<Platform::CanvasGroup> _cgIconWithText;
  Platform::Ref<Platform::Text> _txtHint;
  int _value = 0;
};

}  // namespace Game::UI
