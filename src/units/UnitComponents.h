#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the units and the level layout: LevelView, LiftView and NextFloor.
void RegisterUnitComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
