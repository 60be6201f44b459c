/*
 * Turns elapsed game time into a texture window on the view's image. ShowScene and HideScene set
 * the direction and start time and subscribe the tick, which eases the progress, passes it to
 * SetFactor and, once finished, hides the view, raises the events and unsubscribes.
 */
#include "flow/transition/GameTransitionMediator.h"

#include <algorithm>

#include "core/events/ActionExtentions.h"
#include "core/utilities/Easing.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::UI {

using Config::GameParam;

void GameTransitionMediator::ShowScene() {
  _isShowScene = true;
  _startTransitionTime = Platform::Time::time();
  _timer->POST_TICK += Core::Handler::Of<&GameTransitionMediator::TimerOnPOST_TICK>(this);
}

void GameTransitionMediator::HideScene() {
  _isShowScene = false;
  // The start lies in the future, so t stays negative during the delay and k is held at 0.
  _startTransitionTime = Platform::Time::time() + _config->GetValue(GameParam::DelayBeforeGameTransition, 2);
  _timer->POST_TICK += Core::Handler::Of<&GameTransitionMediator::TimerOnPOST_TICK>(this);
}

void GameTransitionMediator::Hide() {
  _timer->POST_TICK -= Core::Handler::Of<&GameTransitionMediator::TimerOnPOST_TICK>(this);
  if (_view) _view->sceneObject().SetActive(false);
}

void GameTransitionMediator::TimerOnPOST_TICK() {
  const float t = (Platform::Time::time() - _startTransitionTime) / _config->GetValue(GameParam::LoadGameDuration, 1);
  // Until a delayed closing begins the picture stays as it was, fully open.
  if (t > 0) _view->sceneObject().SetActive(true);
  const float k = std::clamp(t, 0.0f, 1.0f);
  // A closing feeds in 1 - k, so its factor falls from 1 to 0.
  SetFactor(_isShowScene ? Utils::Easing::Quartic::InOut(k) : Utils::Easing::Exponential::Out(1 - k));
  if (t < 1) return;
  _view->sceneObject().SetActive(false);
  Core::ActionExtentions::SafeInvoke(Complete);
  // The handlers may detach this mediator (the level ends here); nothing after them touches the
  // view.
  if (!_isShowScene) Core::ActionExtentions::SafeInvoke(CompleteHide);
  _timer->POST_TICK -= Core::Handler::Of<&GameTransitionMediator::TimerOnPOST_TICK>(this);
}

void GameTransitionMediator::SetFactor(float value) {
  const float aspect = static_cast<float>(Platform::Screen::width()) / static_cast<float>(Platform::Screen::height());
  // Window height in picture heights: value 0 gives 100, 0.5 gives 50.05 and 1 gives 0.1; a larger
  // window makes the picture smaller.
  const float s = 100 + (0.1f - 100) * std::clamp(value, 0.0f, 1.0f);
  _view->ImgTransition->SetUvRect(Platform::Rect(0.5f - s * 0.5f * aspect, 0.5f - s * 0.5f, s * aspect, s));
}

}  // namespace Game::UI
