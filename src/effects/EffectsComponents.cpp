/*
 * Hands each camera and effect component type to Core::RegisterComponent with its class name,
 * without the namespace, as a string. The names are literals, so renaming a class leaves its
 * registered name as it was until the string is edited too.
 */
#include "effects/EffectsComponents.h"

#include "core/RegisterComponent.h"
#include "effects/CameraEffect.h"
#include "effects/CameraFollower.h"
#include "effects/EffectsController.h"
#include "effects/FixMobileDepth.h"
#include "effects/FreezeFixes.h"
#include "effects/KillMe.h"

namespace Game {

void RegisterEffectsComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<Camera::CameraFollower>(registry, "CameraFollower");
  Core::RegisterComponent<Camera::CameraEffect>(registry, "CameraEffect");
  Core::RegisterComponent<EffectsController>(registry, "EffectsController");
  Core::RegisterComponent<Misc::KillMe>(registry, "KillMe");
  Core::RegisterComponent<Misc::FixMobileDepth>(registry, "FixMobileDepth");
  Core::RegisterComponent<Misc::FreezeFixes>(registry, "FreezeFixes");
}

}  // namespace Game
