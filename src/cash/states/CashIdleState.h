#pragma once

#include "cash/states/CashState.h"
#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Ref.h"
#include "units/GameManager.h"
#include "units/config/GameConfig.h"

namespace Game::Cash {
class CashController;
}

namespace Game::Cash::States {

// The piece after its burst, waiting to be calm: once its body's squared speed is below 0.1 it
// flies to the player wherever he is; while it still moves (up to a squared speed of 3) it flies
// only to a player within CashCollectRadius; faster than that it waits.
class CashIdleState : public CashState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&CashIdleState::_gameManager)
        .Private(&CashIdleState::_gameConfig)
        .Private(&CashIdleState::_timer)
        .Private(&CashIdleState::_cashController);
  }

  void Initialize() override;
  void Dispose() override;

  // Runs on TICK, despite its name.
  void TimerOnPOST_TICK();

 private:
  GameManager* _gameManager = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  Core::Timer* _timer = nullptr;
  CashController* _cashController = nullptr;
  Platform::Ref<Platform::RigidBody> _rigidbody;
};

}  // namespace Game::Cash::States
