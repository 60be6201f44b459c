/*
 * Turns CashCollected events into a count on the view and a timed fade. Each piece restarts the
 * clock and makes sure the tick handler is subscribed; the handler drops itself once the fade
 * ends, and Hide removes both subscriptions.
 */
#include "ui/CashHintHudMediator.h"

#include <algorithm>

#include "core/events/Delegate.h"
#include "core/utilities/Easing.h"
#include "platform/time/Time.h"

namespace Game::UI {

void CashHintHudMediator::Show() {
  _gameManager->CashCollected += Core::Handler::Of<&CashHintHudMediator::CashCollected>(this);
  _view->SetValue(0);
}

void CashHintHudMediator::Hide() {
  if (_view) _view->SetAlpha(0);
  _timer->POST_TICK -= Core::Handler::Of<&CashHintHudMediator::TimerOnPOST_TICK>(this);
  _gameManager->CashCollected -= Core::Handler::Of<&CashHintHudMediator::CashCollected>(this);
}

void CashHintHudMediator::CashCollected() {
  _startTime = Platform::Time::time();
  _view->SetAlpha(1);
  _view->SetValue(_view->Value() + 1);
  // Removing before adding keeps one subscription when pieces arrive during a fade.
  _timer->POST_TICK -= Core::Handler::Of<&CashHintHudMediator::TimerOnPOST_TICK>(this);
  _timer->POST_TICK += Core::Handler::Of<&CashHintHudMediator::TimerOnPOST_TICK>(this);
}

void CashHintHudMediator::TimerOnPOST_TICK() {
  const float t =
      (Platform::Time::time() - _startTime) / _gameConfig->GetValue(Config::GameParam::CashHintShowDuration, 5);
  // The quartic curve holds the hint bright early on: halfway through, alpha is still about 0.94.
  _view->SetAlpha(1 - Utils::Easing::Quartic::In(std::clamp(t, 0.0f, 1.0f)));
  if (t >= 1) {
    _view->SetValue(0);
    _timer->POST_TICK -= Core::Handler::Of<&CashHintHudMediator::TimerOnPOST_TICK>(this);
  }
}

}  // namespace Game::UI
