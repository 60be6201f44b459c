#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the colliders, RigidBody and the joints under their class names, so scene and prefab
// files can declare them.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
