// GameView's loading, beside its registration: reading its references and checking the pools'
// templates needs the HUD's, the camera rig's and the pools' types whole, and only the game flow,
// on top of every feature, may include them all. Its other methods are in units/GameView.cpp.
#include "cash/CashView.h"
#include "effects/CameraFollower.h"
#include "enemy/bullet/BulletView.h"
#include "platform/scene/SceneObject.h"
#include "ui/CashHintHud.h"
#include "ui/GameHud.h"
#include "ui/GameTransitionView.h"
#include "ui/PlayerHealthHud.h"
#include "units/GameView.h"

namespace Game {

void GameView::Fields(Platform::FieldList<GameView>& f) {
  f("GameHud", &GameView::GameHud);
  f("CashPool", &GameView::CashPool);
  f("BulletPool", &GameView::BulletPool);
  f("GameTransitionHud", &GameView::GameTransitionHud);
  f("CashHintHud", &GameView::CashHintHud)("HealthHud", &GameView::HealthHud);
  f("CameraFollower", &GameView::CameraFollower);
}

std::string GameView::ContentFault() const {
  if (!GameHud) return "GameHud is not set: the HUD's menus and counters";
  if (!GameTransitionHud) return "GameTransitionHud is not set: the fade that opens and closes every level";
  if (!CashPool) return "CashPool is not set: the pool of cash pieces a killed guard drops";
  if (!BulletPool) return "BulletPool is not set: the pool of the guards' bullets";
  if (!CashPool->Template() || !CashPool->Template()->GetComponent<Cash::CashView>())
    return "CashPool's template has no CashView";
  if (!BulletPool->Template() || !BulletPool->Template()->GetComponent<Bullet::BulletView>())
    return "BulletPool's template has no BulletView";
  return "";
}

}  // namespace Game
