#pragma once

#include <string>

#include "core/pool/ComponentPoolFactory.h"
#include "effects/CameraFollower.h"
#include "flow/transition/GameTransitionView.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/CashHintHud.h"
#include "ui/GameHud.h"
#include "ui/PlayerHealthHud.h"

namespace Game {

// The game scene's holder of references, set in the scene file and never assigned by code; the
// states and the game manager receive it by injection.
class GameView : public Platform::Component {
 public:
  static void Fields(Platform::FieldList<GameView>& f) {
    f("GameHud", &GameView::GameHud);
    f("CashPool", &GameView::CashPool);
    f("BulletPool", &GameView::BulletPool);
    f("GameTransitionHud", &GameView::GameTransitionHud);
    f("CashHintHud", &GameView::CashHintHud)("HealthHud", &GameView::HealthHud);
    f("CameraFollower", &GameView::CameraFollower);
  }

  // The references every level is played with; the camera rig and the two hint HUDs may be left out.
  std::string ContentFault() const;

  // The mask whose only bit is the layer named "Player" (0 when the build names no such layer),
  // looked up on every read.
  int PlayerLayer() const;

  Platform::Ref<UI::GameHud> GameHud;
  Platform::Ref<UI::Pool::ComponentPoolFactory> CashPool;
  Platform::Ref<UI::Pool::ComponentPoolFactory> BulletPool;
  Platform::Ref<UI::GameTransitionView> GameTransitionHud;
  Platform::Ref<UI::CashHintHud> CashHintHud;
  Platform::Ref<UI::PlayerHealthHud> HealthHud;
  Platform::Ref<Camera::CameraFollower> CameraFollower;
};

}  // namespace Game
