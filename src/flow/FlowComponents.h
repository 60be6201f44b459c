#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the game flow: GameStartBehaviour and GameView.
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
