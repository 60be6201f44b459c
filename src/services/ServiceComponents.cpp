/*
 * Registers each service component under its plain class name; for GameplayAnalytics that leaves
 * out the CustomAnalytics namespace.
 */
#include "services/ServiceComponents.h"

#include "core/RegisterComponent.h"
#include "services/GameplayAnalytics.h"
#include "services/SocialSdkStarter.h"

namespace Game {

void RegisterServiceComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<CustomAnalytics::GameplayAnalytics>(registry, "GameplayAnalytics");
  Core::RegisterComponent<SocialSdkStarter>(registry, "SocialSdkStarter");
}

}  // namespace Game
