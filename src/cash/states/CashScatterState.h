#pragma once

#include "cash/states/CashState.h"
#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "units/config/GameConfig.h"

namespace Game::Cash {
class CashController;
}

namespace Game::Cash::States {

// The burst: the view glides out on its own while this state waits ScatterCashFlyTime seconds of
// game time and then lets the piece idle. It never looks at the player. A fresh instance per burst.
class CashScatterState : public CashState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&CashScatterState::_timer)
        .Private(&CashScatterState::_gameConfig)
        .Private(&CashScatterState::_cashController);
  }

  void Initialize() override;
  void Dispose() override;

  void TimerOnTICK();

 private:
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  CashController* _cashController = nullptr;
  float _startTime = 0;
};

}  // namespace Game::Cash::States
