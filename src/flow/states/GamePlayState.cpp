#include "flow/states/GamePlayState.h"

#include "flow/states/GameUnloadState.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "ui/Preferences.h"

namespace Game::States {

void GamePlayState::Initialize() {
  _gameTransitionMediator = std::make_shared<UI::GameTransitionMediator>();
  _injector->Inject(_gameTransitionMediator);
  _context->Install(_gameTransitionMediator);
  _gameTransitionMediator->Mediate(*_gameView->GameTransitionHud);

  UI::GameHud& hud = *_gameView->GameHud;
  hud.OnCloseButton += Core::Handler::Of<&GamePlayState::OnCloseButton>(this);
  if (BonusCore::instance) BonusCore::instance->player = _gameModel;
  hud.player = _gameModel;
  if (UI::Preferences::instance) UI::Preferences::instance->InitializePreferences(_gameModel);
  if (BonusCore::instance) BonusCore::instance->HealthToNormal();
  hud.SetStats();
  _gameTransitionMediator->ShowScene();
}

void GamePlayState::Dispose() {
  if (_gameView && _gameView->GameHud)
    _gameView->GameHud->OnCloseButton -= Core::Handler::Of<&GamePlayState::OnCloseButton>(this);
  _gameTransitionMediator->Unmediate();
}

// A fresh unload state each time, as the level's close handler makes it.
void GamePlayState::OnCloseButton() { _gameStateManager->SwitchToState(std::make_shared<GameUnloadState>()); }

}  // namespace Game::States
