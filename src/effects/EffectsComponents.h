#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the camera and effects: CameraFollower, CameraEffect,
// EffectsController, KillMe and FixMobileDepth.
void RegisterEffectsComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
