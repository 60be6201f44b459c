#pragma once

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "flow/config/GameConfig.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"

namespace Game::States {

// Loads the progress record and the level scene, then waits for the level. For now a stand-in:
// it receives its collaborators but loads nothing yet.
class GameLoadState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameLoadState::_config)
        .Private(&GameLoadState::_timer)
        .Private(&GameLoadState::_context)
        .Private(&GameLoadState::_gameStateManager);
  }

  void Initialize() override {}
  void Dispose() override {}

 private:
  Config::GameConfig* _config = nullptr;
  Core::Timer* _timer = nullptr;
  Injection::Context* _context = nullptr;
  GameStateManager* _gameStateManager = nullptr;
};

}  // namespace Game::States
