#pragma once

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/CashHintHud.h"
#include "units/GameManager.h"
#include "units/config/GameConfig.h"

namespace Game::UI {

// Counts the cash pieces collected lately on the hint ("+" and the count) and fades it out over
// CashHintShowDuration seconds of game time after the last one; a faded hint starts again at 0.
class CashHintHudMediator : public Core::UI::Mediator<CashHintHud> {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&CashHintHudMediator::_gameManager)
        .Private(&CashHintHudMediator::_timer)
        .Private(&CashHintHudMediator::_gameConfig);
  }

 protected:
  void Show() override;
  void Hide() override;

 private:
  void CashCollected();
  void TimerOnPOST_TICK();

  GameManager* _gameManager = nullptr;
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  float _startTime = 0;
};

}  // namespace Game::UI
