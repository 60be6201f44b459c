#pragma once

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/states/PlayerState.h"
#include "units/GameManager.h"
#include "units/GameView.h"
#include "units/config/GameConfig.h"

namespace Game::Player::States {

// The player free to move: every TICK he turns toward the stick, walks along his own heading (the
// further the stick points from it, the slower, down to turning in place at 90 degrees and more)
// and looks for an enemy to strike. The manager reuses this one object for the whole level.
class PlayerLiveState : public PlayerState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&PlayerLiveState::_timer)
        .Private(&PlayerLiveState::_view)
        .Private(&PlayerLiveState::_playerController)
        .Private(&PlayerLiveState::_gameManager)
        .Private(&PlayerLiveState::_config);
  }

  // The first entry also makes the opening strike, which switches to an attack state before this
  // state's tick handler is subscribed: the handler then keeps running beside the attack states
  // until the live state is entered again (a listener list holds a handler once, so it is never
  // doubled). Intended: the player can walk and strike again during the opening strike.
  void Initialize() override;
  void Dispose() override;

  void TimerOnTICK();

  bool init() const { return _init; }

 private:
  void CheckAttack();

  Core::Timer* _timer = nullptr;
  Platform::Ref<GameView> _view;
  PlayerController* _playerController = nullptr;
  GameManager* _gameManager = nullptr;
  Config::GameConfig* _config = nullptr;
  float _initialSpeed = 1;
  Platform::Ref<Joystick> _joystick;
  Platform::Ref<Platform::Transform> _transform;
  bool _init = false;
  // Floor walked since the last footstep sound.
  float _stepDistance = 0;
};

}  // namespace Game::Player::States
