/*
 * Start-up runs straight through in one call: the transition object is shown, the configuration
 * installed and loading entered.
 */
#include "flow/states/GameInitializeState.h"

#include <string>

#include "flow/states/GameLoadState.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/SceneObject.h"
#include "ui/GameTransitionView.h"

namespace Game::States {

void GameInitializeState::Initialize() {
  // Nothing is playable until the first level opens.
  _gameView->GameTransitionHud->sceneObject().SetActive(true);
  // Has to come before the switch: GameLoadState gets this configuration by injection and reads it
  // in its Initialize.
  _context->Install(LoadConfig());
  _gameStateManager->SwitchToState<GameLoadState>();
}

std::shared_ptr<Config::GameConfig> GameInitializeState::LoadConfig() { return Config::GameConfig::Load(); }

}  // namespace Game::States
