#pragma once

#include <memory>

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "flow/states/GameStateManager.h"
#include "flow/transition/GameTransitionMediator.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/config/GameConfig.h"

namespace Game {
class AnimationUnitView;
}

namespace Game::UI {

// Binds the HUD to the level: the enemy and cash counters, the pulse of the cash icons at each
// collected piece, the end of a won level once the closing transition has hidden it, and the switch
// to unloading when a result screen is closed.
class GameHudMediator : public Core::UI::Mediator<GameHud> {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameHudMediator::_gameManager)
        .Private(&GameHudMediator::_timer)
        .Private(&GameHudMediator::_gameConfig)
        .Private(&GameHudMediator::_gameModel)
        .Private(&GameHudMediator::_gameStateManager);
  }

  void SetGameTransitionMediator(std::shared_ptr<GameTransitionMediator> value) {
    _gameTransitionMediator = std::move(value);
  }

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnCloseButton();
  void UnitKilled(AnimationUnitView* unit);
  void CashCollected();
  void TimerOnPOST_TICK();
  void TransitionComplete();

  GameManager* _gameManager = nullptr;
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  std::shared_ptr<GameModel> _gameModel;
  States::GameStateManager* _gameStateManager = nullptr;
  std::shared_ptr<GameTransitionMediator> _gameTransitionMediator;
  float _startTime = 0;
};

}  // namespace Game::UI
