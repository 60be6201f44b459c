/*
 * Schedules the removal of its object once, when it starts.
 */
#include "effects/KillMe.h"

#include "platform/scene/World.h"

namespace Misc {

void KillMe::OnStart() { Platform::Destroy(sceneObject(), kill); }

}  // namespace Misc
