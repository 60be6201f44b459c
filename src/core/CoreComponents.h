#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the framework: ComponentPoolFactory.
void RegisterCoreComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
