/*
 * Links the Animator type to the name "Animator" in the given component registry.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"

namespace Platform {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Register<Animator>("Animator"); }

}  // namespace Platform
