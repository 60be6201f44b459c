/*
 * Sets up an engine for the game in two steps: the component types that scenes and prefabs can
 * name, and the subsystems the game runs with. Both functions pass the caller's registry or engine
 * on to the registration calls of the separate modules and keep no state of their own. The node
 * kinds of the enemy routines are the one registration made along with the subsystems, since they
 * go into the animation system itself.
 */
#include "flow/GameInstaller.h"

#include "cash/CashComponents.h"
#include "core/CoreComponents.h"
#include "effects/EffectsComponents.h"
#include "enemy/EnemyComponents.h"
#include "enemy/nodes/NodeKinds.h"
#include "flow/FlowComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerComponents.h"
#include "services/ServiceComponents.h"
#include "ui/HudComponents.h"
#include "units/UnitComponents.h"

namespace Game {

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
  Platform::RegisterRenderComponents(registry);
  Platform::RegisterPhysicsComponents(registry);
  Platform::RegisterNavigationComponents(registry);
  Platform::RegisterAnimationComponents(registry);
  Platform::RegisterUiComponents(registry);
  // From here on the calls are the game's own, one per module: a new component type belongs in its
  // module's function, and a new module needs a line here.
  RegisterCoreComponents(registry);
  RegisterFlowComponents(registry);
  RegisterUnitComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterEnemyComponents(registry);
  RegisterCashComponents(registry);
  RegisterEffectsComponents(registry);
  RegisterHudComponents(registry);
  RegisterServiceComponents(registry);
}

void AddGameServices(Platform::Engine& engine) {
  engine.AddSubsystem<Platform::PhysicsWorld>(engine);
  // The routines' node kinds live in the animation system, before any level's controllers load.
  Enemy::RegisterNodeKinds(engine.AddSubsystem<Platform::AnimationSystem>().behaviours());
  engine.AddSubsystem<Platform::NavigationSystem>();
  engine.AddSubsystem<Platform::TweenSystem>(engine);
  // The UI goes in through its own Install, not through AddSubsystem like the others.
  Platform::UiSystem::Install(engine);
  engine.AddSubsystem<Platform::AudioSystem>(engine);
}

}  // namespace Game
