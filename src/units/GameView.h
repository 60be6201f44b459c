#pragma once

#include <string>

#include "core/pool/ComponentPoolFactory.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Game::UI {
class GameHud;
class GameTransitionView;
class CashHintHud;
class PlayerHealthHud;
}  // namespace Game::UI

namespace Game::Camera {
class CameraFollower;
}

namespace Game {

// The game scene's holder of references, set in the scene file and never assigned by code; the
// states and the game manager receive it by injection.
class GameView : public Platform::Component {
 public:
  // Holds only references, so that including it does not pull in the HUD and the camera rig. This
  // and ContentFault are defined in flow/GameViewFields.cpp, where the game registers the type.
  static void Fields(Platform::FieldList<GameView>& f);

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
