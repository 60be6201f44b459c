#pragma once

namespace Platform {

class ComponentRegistry;

// Registers NavAgent under its class name, so scene and prefab files can declare it.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace Platform
