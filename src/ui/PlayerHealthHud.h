#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace Game::UI {

// A fill bar of the player's health; the fill's direction is the image's own, set in the scene.
class PlayerHealthHud : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<PlayerHealthHud>& f) { f("_imgHealthbar", &PlayerHealthHud::_imgHealthbar); }

  // 0 empty, 1 full.
  void SetFactor(float value) {
    if (_imgHealthbar) _imgHealthbar->SetFillAmount(value);
  }
  float Factor() const { return _imgHealthbar ? _imgHealthbar->fillAmount() : 0.0f; }

 private:
  Platform::Ref<Platform::Image> _imgHealthbar;
};

}  // namespace Game::UI
