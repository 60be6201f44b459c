#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the player: PlayerView, PlayerVisualizer, PlayerAnimBackCommand and
// the HUD's Joystick.
void RegisterPlayerComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
