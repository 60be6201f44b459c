#include "effects/FreezeFixes.h"

#include "effects/KillMe.h"
#include "platform/scene/World.h"

namespace Misc {

void FreezeFixes::OnStart() {
  if (enemyRagdoll) {
    Platform::SceneObject& copy = Platform::Instantiate(*enemyRagdoll, kFarAway, enemyRagdoll->transform().rotation());
    g = Platform::Ref<Platform::SceneObject>(copy);
    Platform::Destroy(copy, kRagdollSeconds);
  }
  for (const auto& particle : allParticles) {
    if (!particle) continue;
    const Platform::SceneObject& original = particle->sceneObject();
    Platform::SceneObject& copy = Platform::Instantiate(original, kFarAway, original.transform().rotation());
    // The game's hit effects are removed by whoever spawns them; their warm-up copies have no one
    // else to do it.
    if (!copy.GetComponent<KillMe>()) Platform::Destroy(copy, kRagdollSeconds);
  }
}

}  // namespace Misc
