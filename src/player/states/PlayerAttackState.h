#pragma once

#include <memory>

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "platform/math/Vector3.h"
#include "player/PlayerController.h"
#include "player/states/PlayerState.h"
#include "units/GameManager.h"
#include "units/config/GameConfig.h"

namespace Game::Player::States {

// One strike, made fresh for each: every POST_TICK the player turns toward the victim and, when
// there is one, keeps the kill zoom going; once PlayerAttackDuration of game time has passed the enemy dies if he is
// still attackable, and the player is live again. In the strike's first kLungeSeconds he lunges
// from where he struck to within kReach of the victim, so that the blade visibly lands.
class PlayerAttackState : public PlayerState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&PlayerAttackState::_timer)
        .Private(&PlayerAttackState::_config)
        .Private(&PlayerAttackState::_playerController)
        .Private(&PlayerAttackState::_gameManager);
  }

  // `enemy` is null for the opening strike.
  explicit PlayerAttackState(std::shared_ptr<IEnemyController> enemy) : _enemy(std::move(enemy)) {}

  void Initialize() override;
  void Dispose() override;

  void TimerOnPOST_TICK();

  IEnemyController* enemy() const { return _enemy.get(); }
  float endTime() const { return _endTime; }

  static constexpr float kLungeSeconds = 0.18f;
  static constexpr float kReach = 0.9f;

 private:
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _config = nullptr;
  PlayerController* _playerController = nullptr;
  GameManager* _gameManager = nullptr;
  std::shared_ptr<IEnemyController> _enemy;
  float _endTime = 0;
  float _startTime = 0;
  Platform::Vector3 _lungeFrom;
  Platform::Vector3 _lungeTo;
};

}  // namespace Game::Player::States
