#pragma once

#include <memory>

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "units/GameView.h"

namespace Game::States {

// Covers the screen and removes the level scene; once it is gone, back to loading. Entered with a
// new instance every time.
class GameUnloadState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameUnloadState::_timer)
        .Private(&GameUnloadState::_gameStateManager)
        .Private(&GameUnloadState::_gameView);
  }

  void Initialize() override;
  void Dispose() override;

 private:
  void TimerOnPOST_TICK();

  Core::Timer* _timer = nullptr;
  GameStateManager* _gameStateManager = nullptr;
  Platform::Ref<GameView> _gameView;
  // Absent when there was no level scene to unload.
  std::shared_ptr<Platform::AsyncOperation> _asyncOperation;
};

}  // namespace Game::States
