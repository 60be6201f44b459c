#pragma once

#include <string>

#include "core/injection/TypeTable.h"
#include "platform/content/ComponentRegistry.h"

namespace Game::Core {

// Registers a scene component type under the name scene files use, and makes its marked fields
// known to injectors, which meet components through their base type.
template <class T>
void RegisterComponent(Platform::ComponentRegistry& registry, const std::string& name) {
  registry.Register<T>(name);
  Injection::Register<T>();
}

}  // namespace Game::Core
