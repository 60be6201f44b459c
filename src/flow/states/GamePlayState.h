#pragma once

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "flow/GameModel.h"
#include "flow/GameView.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"
#include "flow/transition/GameTransitionMediator.h"
#include "platform/scene/Ref.h"

namespace Game::States {

// The level being played, so far only as the HUD sees it: the level's model goes to the HUD, the
// bonus choice and the settings, the captions and progress strip are filled, the transition opens
// over the level, and closing a result screen (or winning) unloads the level. The player, the
// enemies and the end-of-level check are not part of it yet.
class GamePlayState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GamePlayState::_context)
        .Private(&GamePlayState::_gameView)
        .Private(&GamePlayState::_gameStateManager)
        .Private(&GamePlayState::_injector)
        .Private(&GamePlayState::_gameModel);
  }

  void Initialize() override;
  void Dispose() override;

  UI::GameTransitionMediator* GetGameTransitionMediator() const { return _gameTransitionMediator.get(); }

 private:
  void OnCloseButton();

  Injection::Context* _context = nullptr;
  Platform::Ref<GameView> _gameView;
  GameStateManager* _gameStateManager = nullptr;
  Injection::Injector* _injector = nullptr;
  std::shared_ptr<GameModel> _gameModel;
  std::shared_ptr<UI::GameTransitionMediator> _gameTransitionMediator;
};

}  // namespace Game::States
