#pragma once

#include "cash/states/CashState.h"
#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "platform/math/Vector3.h"
#include "units/GameManager.h"
#include "units/config/GameConfig.h"

namespace Game::Cash {
class CashController;
}

namespace Game::Cash::States {

// The pickup: the piece is held where it entered for one second of frame time, then eases onto the
// player (read anew each tick, so it homes in on a moving player) within a drawn duration of up to
// ScatterCashCollectTime seconds, and is collected on the tick it arrives.
class CashFlyToPlayerState : public CashState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&CashFlyToPlayerState::_timer)
        .Private(&CashFlyToPlayerState::_gameConfig)
        .Private(&CashFlyToPlayerState::_gameManager)
        .Private(&CashFlyToPlayerState::_cashController);
  }

  void Initialize() override;
  void Dispose() override;

  void TimerOnTICK();

  // The drawn length of the approach, in seconds.
  float duration() const { return _duration; }

 private:
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  GameManager* _gameManager = nullptr;
  CashController* _cashController = nullptr;
  Platform::Vector3 _startPosition2;
  float _startTime = 0;
  float _duration = 0;
  // The hold left, in seconds; a piece flies once, so it is not reset on entry.
  float timer = 1;
};

}  // namespace Game::Cash::States
