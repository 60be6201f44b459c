#include "flow/FlowComponents.h"

#include "core/RegisterComponent.h"
#include "flow/GameStartBehaviour.h"
#include "flow/GameView.h"
#include "flow/transition/GameTransitionView.h"

namespace Game {

void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<GameStartBehaviour>(registry, "GameStartBehaviour");
  Core::RegisterComponent<GameView>(registry, "GameView");
  Core::RegisterComponent<UI::GameTransitionView>(registry, "GameTransitionView");
}

}  // namespace Game
