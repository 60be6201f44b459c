#include "flow/states/GameInitializeState.h"

#include <string>

#include "flow/states/GameLoadState.h"
#include "flow/states/GameStateManager.h"
#include "platform/base/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Game::States {

void GameInitializeState::Initialize() {
  // Nothing is playable until the first level opens.
  _gameView->GameTransitionHud->sceneObject().SetActive(true);
  _context->Install(LoadConfig());
  _gameStateManager->SwitchToState<GameLoadState>();
}

std::shared_ptr<Config::GameConfig> GameInitializeState::LoadConfig() {
  Platform::Engine& engine = Platform::Engine::Current();
  std::string file = engine.assetsRoot() + "/resources/" + Config::GameConfig::Name + ".json";
  std::optional<std::string> text = engine.assets().Resource(Config::GameConfig::Name);
  if (!text) {
    Platform::Log::Warning(file + ": not found; every tuning value takes its default");
    return std::make_shared<Config::GameConfig>();
  }
  return Config::GameConfig::Parse(file, *text);
}

}  // namespace Game::States
