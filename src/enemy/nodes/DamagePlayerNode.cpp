/*
 * Times a shot by the clock, not by the bullet: entry launches the bullet and works out when it
 * should arrive, and Process waits for that moment, looks for the player again, deals the damage
 * and releases the controller. The release comes whether or not damage was dealt, so the routine
 * goes on either way.
 */
#include "enemy/nodes/DamagePlayerNode.h"

#include "core/Sounds.h"
#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "ui/HealthBarPlayer.h"
#include "units/GameManager.h"
#include "units/GameView.h"
#include "units/config/GameConfig.h"

namespace Game::Enemy {

bool DamagePlayerNode::SeesPlayer() const { return _enemyController->IsRaycastPlayer(_gameView->PlayerLayer()); }

void DamagePlayerNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  const bool heard = EnterHeard(controller, state, layer, _enemyController, _gameManager, _gameView, _gameConfig);
  // Set before the early return, so that an entry without a shot ends as soon as the clock moves
  // on.
  _endTime = Platform::Time::time();
  if (!heard || !SeesPlayer()) return;
  const Platform::Vector3 muzzle = _enemyController->View().BulletSpawnPosition();
  const Platform::Vector2 target = _enemyController->LastSeePlayerPosition();
  _gameManager->CreateBullet(muzzle, target);
  Platform::Audio::Play(Core::Sounds::kShot, 0.8f);
  // The bullet's own flight time: the same distance at the muzzle's height, at the same speed.
  const float speed = _gameConfig->GetValue(Config::GameParam::BulletSpeed, 5);
  // From a muzzle at (0, 1, 0) to a target of (3, 4) at speed 5, the level distance is 5, so the
  // wait is 1 second.
  _endTime += Platform::Vector3::Distance(muzzle, {target.x, muzzle.y, target.y}) / speed;
}

void DamagePlayerNode::Process() {
  if (!(Platform::Time::time() > _endTime)) return;
  if (_enemyController && SeesPlayer() && _gameManager->Player()) {
    _gameManager->Damage(*_gameManager->Player());
    if (UI::HealthBarPlayer::instance) UI::HealthBarPlayer::instance->Health();
  }
  NextNode();
}

void DamagePlayerNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
