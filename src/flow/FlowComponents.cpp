#include "flow/FlowComponents.h"

#include "core/RegisterComponent.h"
#include "flow/GameStartBehaviour.h"
#include "flow/GameView.h"

namespace Game {

void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<GameStartBehaviour>(registry, "GameStartBehaviour");
  Core::RegisterComponent<GameView>(registry, "GameView");
}

}  // namespace Game
