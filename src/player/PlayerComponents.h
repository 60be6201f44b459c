#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the player: PlayerView, PlayerVisualizer, PlayerAnimBackCommand, the
// plant disguise, the hit flash and the HUD's Joystick.
void RegisterPlayerComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
