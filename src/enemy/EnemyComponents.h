#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the enemies: RadarView.
void RegisterEnemyComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
