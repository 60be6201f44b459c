#include "flow/GameStartBehaviour.h"

#include "flow/GameExtension.h"
#include "flow/states/GameInitializeState.h"
#include "flow/states/GameStateManager.h"
#include "platform/base/Assert.h"
#include "platform/scene/SceneObject.h"

namespace Game {

void GameStartBehaviour::OnStart() {
  _timer = std::make_shared<Core::Timer>();
  auto context = std::make_shared<Injection::Context>();
  GameExtension().Extend(*context);

  // Every component of the start object, each under its own type; no code asks for most of them.
  context->Install(transform());
  for (const auto& component : sceneObject().components()) context->Install(*component);
  context->Install(_timer);
  context->ApplyInstall();

  // Runs through the initialize state into the load state before it returns.
  context->Get<States::GameStateManager>().SwitchToState<States::GameInitializeState>();
  _context = std::move(context);
}

void GameStartBehaviour::OnFrame() {
  QC_ASSERT(_timer != nullptr, "GameStartBehaviour: a frame hook ran before start-up created the timer");
  _timer->Tick();
}

void GameStartBehaviour::OnLateFrame() {
  QC_ASSERT(_timer != nullptr, "GameStartBehaviour: a frame hook ran before start-up created the timer");
  _timer->PostTick();
}

// A quit (or the game scene's unload) ends the current state as a switch would, so the level's
// controllers and mediators let go of each other instead of outliving the run.
void GameStartBehaviour::OnDestroy() {
  if (_context && _context->Has<States::GameStateManager>()) _context->Get<States::GameStateManager>().Dispose();
}

}  // namespace Game
