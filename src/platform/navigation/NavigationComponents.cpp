/*
 * Ties the name "NavAgent" to its component type in the registry the caller passes in.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/navigation/NavAgent.h"

namespace Platform {

void RegisterNavigationComponents(ComponentRegistry& registry) { registry.Register<NavAgent>("NavAgent"); }

}  // namespace Platform
