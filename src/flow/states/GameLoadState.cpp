#include "flow/states/GameLoadState.h"

#include <algorithm>
#include <string>

#include "core/Sounds.h"
#include "flow/states/GamePlayState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "services/GameplayAnalytics.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/LevelView.h"

namespace Game::States {

void GameLoadState::Initialize() {
  model = GameModel::Load(*_config);
  // A stored level that names no level scene (edited or damaged storage) would never load and
  // leave the game waiting on a covered screen; the first level is played instead.
  const int sceneCount = Platform::SceneManager::sceneCountInBuildSettings();
  if (model->Level < 1 || model->Level >= sceneCount) {
    Platform::Log::Error("GameLoadState: the stored level " + std::to_string(model->Level) +
                         " names no level scene of the build (levels 1 to " + std::to_string(sceneCount - 1) +
                         "); loading level 1");
    model->Level = 1;
  }
  _context->Install(model);
  // The sound setting is known from here on: the music starts (the same loop goes on from level to
  // level), heard only when the player has the sound on.
  Platform::Audio::SetMuted(!model->Sound);
  Platform::Audio::PlayMusic(Core::Sounds::kMusic, Core::Sounds::kMusicVolume);
  CustomAnalytics::GameplayAnalytics& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  analytics.currentLevelId = model->Level;
  analytics.currentLoopId = model->World;
  Platform::SceneManager::LoadScene(model->Level, Platform::LoadSceneMode::Additive);
  if (BonusCore::instance) BonusCore::instance->player = model;
  _timer->POST_TICK += Core::Handler::Of<&GameLoadState::TimerOnPOST_TICK>(this);
}

void GameLoadState::Dispose() { _timer->POST_TICK -= Core::Handler::Of<&GameLoadState::TimerOnPOST_TICK>(this); }

bool GameLoadState::OffersBonus(int levelProgress, const std::vector<int>& bonusWasOnLevels) {
  const bool bonusStage = levelProgress == 0 || levelProgress == 3 || levelProgress == 6 || levelProgress == 9;
  return bonusStage &&
         std::find(bonusWasOnLevels.begin(), bonusWasOnLevels.end(), levelProgress + 1) == bonusWasOnLevels.end();
}

void GameLoadState::TimerOnPOST_TICK() {
  Platform::Scene* scene = Platform::SceneManager::GetSceneByBuildIndex(model->Level);
  if (!scene || !scene->isLoaded() || !LevelView::instance) return;
  UI::GameHud::instance->JoystickDelay();
  _context->Install(*LevelView::instance);
  // The bonus choice belongs to the scene; a game scene without one offers none.
  if (BonusCore::instance && OffersBonus(model->LevelProgress, BonusCore::instance->bonusWasOnLevels))
    UI::GameHud::instance->BonusAndElements(true, model->LevelProgress + 1);
  _gameStateManager->SwitchToState<GamePlayState>();
}

}  // namespace Game::States
