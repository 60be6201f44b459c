#pragma once

namespace Platform {
class Engine;
class Scene;
}  // namespace Platform

// The scene the app shows until the game scene has a camera of its own: a room of the game's
// look (floor tiles, walls, props, the player, two guards with their vision cones, footprints, cash,
// a blood burst) seen from the game's camera rig. Built in code, so it needs no asset files.
Platform::Scene& BuildTestScene(Platform::Engine& engine);
