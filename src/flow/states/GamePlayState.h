#pragma once

#include <memory>
#include <vector>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/ui/Mediator.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"
#include "flow/transition/GameTransitionMediator.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/LevelView.h"
#include "units/config/GameConfig.h"

namespace Game {
class AnimationUnitView;
}

namespace Game::States {

// The level being played: on entry the player and the enemies are created, the camera follows
// him, the level's mediators are attached and the transition opens. Each second it checks whether
// the player is dead or at the lift; a won level closes the transition and then advances and saves
// the record, a lost one shows the lose screen. Killed enemies scatter cash. Made once and reused
// for every level.
class GamePlayState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GamePlayState::_context)
        .Private(&GamePlayState::_gameManager)
        .Private(&GamePlayState::_levelView)
        .Private(&GamePlayState::_gameView)
        .Private(&GamePlayState::_timer)
        .Private(&GamePlayState::_gameStateManager)
        .Private(&GamePlayState::_config)
        .Private(&GamePlayState::_injector)
        .Private(&GamePlayState::_gameModel);
  }

  void Initialize() override;
  void Dispose() override;

  UI::GameTransitionMediator* GetGameTransitionMediator() const { return _gameTransitionMediator.get(); }

  // The heading in radians of piece `i` of `count`, stretched by `r` (0.6 to 1.4): r × i × 360 ×
  // 0.017453292 / count, in single precision in that order.
  static float CashAngle(float r, int i, int count);

 private:
  void TimerOnONE_SECOND_TICK();
  void OnUnitKilled(AnimationUnitView* animationUnit);
  void OnSceneHided();
  void OnLevelDestroyed();
  void ScatterCash(Platform::Vector2 position, int count);
  bool IsPlayerDied() const;

  Injection::Context* _context = nullptr;
  GameManager* _gameManager = nullptr;
  Platform::Ref<LevelView> _levelView;
  Platform::Ref<GameView> _gameView;
  Core::Timer* _timer = nullptr;
  GameStateManager* _gameStateManager = nullptr;
  Config::GameConfig* _config = nullptr;
  Injection::Injector* _injector = nullptr;
  std::shared_ptr<GameModel> _gameModel;
  std::vector<std::shared_ptr<Core::UI::Mediator<>>> _mediators;
  std::shared_ptr<UI::GameTransitionMediator> _gameTransitionMediator;
  bool _deathNoticed = false;
};

}  // namespace Game::States
