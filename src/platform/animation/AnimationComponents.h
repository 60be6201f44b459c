#pragma once

namespace Platform {

class ComponentRegistry;

// Registers Animator under its class name, so scene and prefab files can declare it.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace Platform
