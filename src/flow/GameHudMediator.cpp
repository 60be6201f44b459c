/*
 * Keeps the HUD in step with the level through event handlers that Show attaches and Hide
 * detaches. A killed enemy lowers the enemy counter, and a collected piece raises the model's cash
 * and starts a pulse that runs on the timer until its duration is over. The end of the closing
 * transition chooses between the lose screen and the win path, which saves the model.
 */
#include "flow/GameHudMediator.h"

#include <algorithm>
#include <cmath>

#include "core/events/Delegate.h"
#include "core/utilities/MathUtil.h"
#include "enemy/EnemyView.h"
#include "flow/states/GameUnloadState.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "services/GameplayAnalytics.h"
#include "ui/BonusCore.h"
#include "ui/HealthBarPlayer.h"
#include "units/LevelView.h"

namespace Game::UI {

void GameHudMediator::Show() {
  _view->SetEnemies(_gameManager->EnemiesCount());
  _view->SetCash(_gameModel->Cash);
  _view->OnCloseButton += Core::Handler::Of<&GameHudMediator::OnCloseButton>(this);
  _gameManager->CashCollected += Core::Handler::Of<&GameHudMediator::CashCollected>(this);
  _gameManager->UnitKilled += Core::HandlerOf<AnimationUnitView*>::Of<&GameHudMediator::UnitKilled>(this);
  // SetGameTransitionMediator must have been called before this point, as the handler is attached
  // without a check.
  _gameTransitionMediator->CompleteHide += Core::Handler::Of<&GameHudMediator::TransitionComplete>(this);
}

void GameHudMediator::Hide() {
  if (_view) _view->SetCashScale(1);
  // A pulse may still be running when the HUD is hidden, so its tick handler goes too; the scale
  // was put back to 1 above.
  _timer->POST_TICK -= Core::Handler::Of<&GameHudMediator::TimerOnPOST_TICK>(this);
  if (_gameTransitionMediator)
    _gameTransitionMediator->CompleteHide -= Core::Handler::Of<&GameHudMediator::TransitionComplete>(this);
  _gameManager->CashCollected -= Core::Handler::Of<&GameHudMediator::CashCollected>(this);
  _gameManager->UnitKilled -= Core::HandlerOf<AnimationUnitView*>::Of<&GameHudMediator::UnitKilled>(this);
  // Safe while OnCloseButton is being raised: the raise goes on with the handlers it started with.
  if (_view) _view->OnCloseButton -= Core::Handler::Of<&GameHudMediator::OnCloseButton>(this);
}

// A fresh unload state each time.
void GameHudMediator::OnCloseButton() {
  _gameStateManager->SwitchToState(std::make_shared<States::GameUnloadState>());
}

void GameHudMediator::UnitKilled(AnimationUnitView* unit) {
  // Enemies are the level's listed guards; the player's death changes nothing here.
  if (!unit || !LevelView::instance) return;
  for (const auto& enemy : LevelView::instance->Enemies)
    if (enemy.Get() == unit) {
      _view->SetEnemies(_view->Enemies() - 1);
      return;
    }
}

void GameHudMediator::CashCollected() {
  _startTime = Platform::Time::time();
  _gameModel->Cash = Utilities::MathUtil::AddSaturated(_gameModel->Cash, 1);
  _view->SetCash(_gameModel->Cash);
  _view->SetCashScale(1);
  // Taken off before it is added, so a piece collected during a pulse restarts the pulse without a
  // second subscription.
  _timer->POST_TICK -= Core::Handler::Of<&GameHudMediator::TimerOnPOST_TICK>(this);
  _timer->POST_TICK += Core::Handler::Of<&GameHudMediator::TimerOnPOST_TICK>(this);
}

void GameHudMediator::TimerOnPOST_TICK() {
  const float s = _gameConfig->GetValue(Config::GameParam::CashHudScaleStrength, 0.5f);
  const float t =
      (Platform::Time::time() - _startTime) / _gameConfig->GetValue(Config::GameParam::CashHudScaleDuration, 0.5f);
  // With strength and duration both at the fallback 0.5, the scale is 1.5 after 0.25 s and back to
  // 1 at 0.5 s; the clamp stops a late frame from carrying the sine below zero.
  _view->SetCashScale(1 + s * std::sin(Platform::Mathf::kPi * std::clamp(t, 0.0f, 1.0f)));
  if (t >= 1) _timer->POST_TICK -= Core::Handler::Of<&GameHudMediator::TimerOnPOST_TICK>(this);
}

void GameHudMediator::TransitionComplete() {
  // Having no player counts as not having died, and so takes the win path.
  const bool died = _gameManager->Player() && _gameManager->Player()->IsDied();
  GameHud& hud = *GameHud::instance;
  if (hud.gameMenu) hud.gameMenu->SetActive(false);
  if (died) {
    _view->ShowLoseScreen();
    return;
  }
  // A value of 2 or more starts again from 0, while 0 and 1 stay as they are.
  if (_gameModel->Progress > 1) _gameModel->Progress = 0;
  // The close handler switches to unloading here, which detaches this mediator: from now on only
  // the singletons and the model, which this mediator still holds, are used.
  std::shared_ptr<GameModel> model = _gameModel;
  hud.Win(false);
  if (BonusCore::instance && BonusCore::instance->player) BonusCore::instance->HealthToNormal();
  if (HealthBarPlayer::instance) HealthBarPlayer::instance->Health();
  model->Save();
  CustomAnalytics::GameplayAnalytics::Instance().SendLevelFinishEvent("win", 100);
}

}  // namespace Game::UI
