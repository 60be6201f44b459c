#pragma once

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/Ref.h"
#include "units/GameView.h"
#include "units/config/GameConfig.h"

namespace Game::States {

// Entered once at start-up: installs the configuration and moves on to loading at once.
class GameInitializeState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameInitializeState::_gameStateManager)
        .Private(&GameInitializeState::_context)
        .Private(&GameInitializeState::_gameView);
  }

  void Initialize() override;
  void Dispose() override {}

  // The configuration from the packaged "config" resource (GameConfig::Load).
  static std::shared_ptr<Config::GameConfig> LoadConfig();

 private:
  GameStateManager* _gameStateManager = nullptr;
  Injection::Context* _context = nullptr;
  Platform::Ref<GameView> _gameView;
};

}  // namespace Game::States
