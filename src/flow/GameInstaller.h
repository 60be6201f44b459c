#pragma once

namespace Platform {
class ComponentRegistry;
class Engine;
}  // namespace Platform

namespace Game {

// Every component type the game's scenes and prefabs may name. Called once per engine, before any
// scene loads; the app and the tests share it so they can never load different games.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

// The engine services the game runs with: physics, animation, navigation, tweens and the UI. The
// renderer (its backend depends on how the game runs) and the social SDK (the platform's own, or
// a test's fake) are the caller's.
void AddGameServices(Platform::Engine& engine);

}  // namespace Game
