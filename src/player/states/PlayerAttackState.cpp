#include "player/states/PlayerAttackState.h"

#include <cmath>

#include "effects/CameraEffect.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "units/AnimationUnitView.h"
#include "units/GameManager.h"
#include "units/IEnemyController.h"

namespace Game::Player::States {

void PlayerAttackState::Initialize() {
  _timer->POST_TICK += Core::Handler::Of<&PlayerAttackState::TimerOnPOST_TICK>(this);
  _startTime = Platform::Time::time();
  _endTime = _startTime + _config->GetValue(Config::GameParam::PlayerAttackDuration, 1);
  _lungeFrom = _lungeTo = _playerController->View().transform().position();
  if (_enemy) {
    const Platform::Vector3 victim = _enemy->View().transform().position();
    Platform::Vector3 way = victim - _lungeFrom;
    way.y = 0;
    const float distance = way.Magnitude();
    if (distance > kReach) _lungeTo = _lungeFrom + way * ((distance - kReach) / distance);
  }
}

void PlayerAttackState::Dispose() {
  _timer->POST_TICK -= Core::Handler::Of<&PlayerAttackState::TimerOnPOST_TICK>(this);
}

void PlayerAttackState::TimerOnPOST_TICK() {
  PlayerView& view = _playerController->View();
  float target = 0;
  if (_enemy) {
    const Platform::Vector2 p = _playerController->Position();
    const Platform::Vector2 e = _enemy->View().Position();
    target = 270 - std::atan2(p.y - e.y, p.x - e.x) * 57.29578f;
  }
  // The limit is per tick: at the default 300 he faces the victim at once.
  const float limit = _playerController->RotationSpeed();
  const float turn = Platform::Mathf::Clamp(Platform::Mathf::DeltaAngle(view.Rotation(), target), -limit, limit);
  view.SetRotation(view.Rotation() + turn);

  if (_enemy && _lungeTo != _lungeFrom) {
    const float t = Platform::Mathf::Clamp01((Platform::Time::time() - _startTime) / kLungeSeconds);
    // Fast out, settling into reach.
    const float eased = 1 - (1 - t) * (1 - t);
    view.transform().SetPosition(_lungeFrom + (_lungeTo - _lungeFrom) * eased);
  }

  // The zoom marks a kill: the opening strike, which has no victim, leaves the level at full speed.
  if (_enemy && Camera::CameraEffect::instance) Camera::CameraEffect::instance->KillEffect();

  if (!(Platform::Time::time() > _endTime)) return;
  if (_enemy && _gameManager->IsPlayerCanAttackEnemy(_enemy.get(), false)) _gameManager->Kill(*_enemy);
  // Disposes this state; the manager releases it after the frame.
  _playerController->Live();
}

}  // namespace Game::Player::States
