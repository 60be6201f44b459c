#pragma once

#include "core/Timer.h"
#include "core/events/Action.h"
#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/GameTransitionView.h"
#include "units/config/GameConfig.h"

namespace Game::UI {

// Opens a level behind the transition picture (it grows until only its see-through middle covers
// the screen) and closes it again (back to a speck), one step per late pass on the game clock.
// Each finished animation raises Complete; a finished closing then raises CompleteHide.
class GameTransitionMediator : public Core::UI::Mediator<GameTransitionView> {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameTransitionMediator::_timer).Private(&GameTransitionMediator::_config);
  }

  Core::Action<> Complete;
  Core::Action<> CompleteHide;

  void ShowScene();
  // After the configured delay. Called during an opening it takes over from it.
  void HideScene();

 protected:
  void Show() override {}
  void Hide() override;

 private:
  void TimerOnPOST_TICK();
  // How open the picture is, 0 (a speck in the middle of the screen) to 1 (the central tenth of
  // the picture's height fills the screen), on the real screen's shape.
  void SetFactor(float value);

  Core::Timer* _timer = nullptr;
  Config::GameConfig* _config = nullptr;
  bool _isShowScene = false;
  float _startTransitionTime = 0;
};

}  // namespace Game::UI
