#include "flow/states/GameUnloadState.h"

#include "flow/states/GameLoadState.h"
#include "ui/GameTransitionView.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RawImage.h"

namespace Game::States {

void GameUnloadState::Initialize() {
  UI::GameTransitionView& transition = *_gameView->GameTransitionHud;
  transition.sceneObject().SetActive(true);
  // No window at all: with the transition picture this covers the whole screen.
  transition.ImgTransition->SetUvRect(Platform::Rect(0, 0, 0, 0));
  _timer->POST_TICK += Core::Handler::Of<&GameUnloadState::TimerOnPOST_TICK>(this);
  // Position 0 is the game scene, so position 1 is the level.
  if (Platform::SceneManager::sceneCount() > 1)
    _asyncOperation = Platform::SceneManager::UnloadSceneAsync(Platform::SceneManager::GetSceneAt(1));
}

void GameUnloadState::Dispose() {
  _timer->POST_TICK -= Core::Handler::Of<&GameUnloadState::TimerOnPOST_TICK>(this);
}

void GameUnloadState::TimerOnPOST_TICK() {
  if (!_asyncOperation || _asyncOperation->isDone()) _gameStateManager->SwitchToState<GameLoadState>();
}

}  // namespace Game::States
