#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the game flow: GameStartBehaviour, GameView and
// GameTransitionView.
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
