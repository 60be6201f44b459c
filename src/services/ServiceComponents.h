#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the services: GameplayAnalytics and SocialSdkStarter.
void RegisterServiceComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
