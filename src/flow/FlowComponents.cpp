/*
 * Enters the four component types of the game flow in the registry, each under its class name
 * without the namespace, so UI::GameTransitionView is known as plain "GameTransitionView".
 */
#include "flow/FlowComponents.h"

#include "core/RegisterComponent.h"
#include "flow/GameStartBehaviour.h"
#include "ui/GameTransitionView.h"
#include "units/GameView.h"
#include "units/LevelView.h"

namespace Game {

void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<GameStartBehaviour>(registry, "GameStartBehaviour");
  Core::RegisterComponent<GameView>(registry, "GameView");
  Core::RegisterComponent<LevelView>(registry, "LevelView");
  Core::RegisterComponent<UI::GameTransitionView>(registry, "GameTransitionView");
}

}  // namespace Game
