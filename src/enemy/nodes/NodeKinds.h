#pragma once

namespace Platform {
class StateBehaviourRegistry;
}

namespace Game::Enemy {

// The behaviour node kinds enemy routines may name in their controller assets, each under its
// class name. Called once per engine, before any controller that uses them is loaded.
void RegisterNodeKinds(Platform::StateBehaviourRegistry& registry);

}  // namespace Game::Enemy
