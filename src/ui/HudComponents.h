#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the HUD and menus (GameHud, ProgressElement, Preferences,
// BonusCore) and the methods their scene controls call.
void RegisterHudComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
