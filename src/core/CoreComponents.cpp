/*
 * Ties the factory type to its scene-file name and makes its marked fields injectable.
 */
#include "core/CoreComponents.h"

#include "core/RegisterComponent.h"
#include "core/pool/ComponentPoolFactory.h"

namespace Game {

void RegisterCoreComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<UI::Pool::ComponentPoolFactory>(registry, "ComponentPoolFactory");
}

}  // namespace Game
