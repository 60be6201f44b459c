#pragma once

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "flow/GameView.h"
#include "platform/scene/Ref.h"

namespace Game {

// The level's registry of units. So far only what start-up wires: the root injector, the root
// context and the game scene's references.
class GameManager {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameManager::_injector).Private(&GameManager::_context).Private(&GameManager::_gameView);
  }

 private:
  Injection::Injector* _injector = nullptr;
  Injection::Context* _context = nullptr;
  Platform::Ref<GameView> _gameView;
};

}  // namespace Game
