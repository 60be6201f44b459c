/*
 * Builds the game manager, the state manager and an injector over the caller's context, then hands
 * them over in one Install; ApplyInstall is left to the caller, which may add more first.
 */
#include "flow/GameExtension.h"

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "flow/GameUnitFactory.h"
#include "flow/states/GameStateManager.h"
#include "units/GameManager.h"

namespace Game {

void GameExtension::Extend(Injection::Context& context) {
  auto gameManager = std::make_shared<GameManager>(std::make_unique<GameUnitFactory>());
  auto gameStateManager = std::make_shared<States::GameStateManager>();
  auto injector = std::make_shared<Injection::Injector>(context);
  context.Install(gameManager, gameStateManager, injector);
}

}  // namespace Game
