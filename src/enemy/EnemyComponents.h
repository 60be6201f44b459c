#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the enemies: their views, vision cones, visibility, footprints,
// ragdolls, pooled bullets and visual shots.
void RegisterEnemyComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
