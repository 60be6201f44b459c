#pragma once

#include <memory>
#include <vector>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "flow/states/GameState.h"
#include "flow/states/GameStateManager.h"
#include "units/GameModel.h"
#include "units/config/GameConfig.h"

namespace Game::States {

// Loads the progress record and adds the level scene it names, then waits in the late pass until
// that scene and its level view are there; offers the bonus choice on the stages that have one
// and moves on to playing.
class GameLoadState : public GameState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameLoadState::_config)
        .Private(&GameLoadState::_timer)
        .Private(&GameLoadState::_context)
        .Private(&GameLoadState::_gameStateManager);
  }

  void Initialize() override;
  void Dispose() override;

  // Whether a level at 0-based stage `levelProgress` opens with a bonus choice, given the stages
  // (1-based) that already had one in this contract.
  static bool OffersBonus(int levelProgress, const std::vector<int>& bonusWasOnLevels);

  // The model loaded by the latest Initialize.
  std::shared_ptr<GameModel> model;

 private:
  void TimerOnPOST_TICK();

  Config::GameConfig* _config = nullptr;
  Core::Timer* _timer = nullptr;
  Injection::Context* _context = nullptr;
  GameStateManager* _gameStateManager = nullptr;
};

}  // namespace Game::States
