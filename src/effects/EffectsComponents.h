#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the camera and effects: CameraFollower, CameraEffect,
// EffectsController, KillMe, FixMobileDepth and FreezeFixes.
void RegisterEffectsComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
