#pragma once

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Misc {

// Warms the effects up: when the scene starts it makes one throw-away copy of the enemy ragdoll
// and of every particle effect far outside the playing area, so that the first real kill or hit
// does not stall while they are prepared for the first time. The copies are never seen and go.
class FreezeFixes : public Platform::Behaviour {
 public:
  static constexpr float kRagdollSeconds = 3;
  static inline const Platform::Vector3 kFarAway{-1000, -1000, -1000};

  static void Fields(Platform::FieldList<FreezeFixes>& f) {
    f("enemyRagdoll", &FreezeFixes::enemyRagdoll)("allParticles", &FreezeFixes::allParticles);
  }

  Platform::Ref<Platform::SceneObject> enemyRagdoll;
  // Each should remove itself (KillMe); a copy that would not is removed with the ragdoll's.
  std::vector<Platform::Ref<Platform::ParticleSystem>> allParticles;
  // The ragdoll's copy.
  Platform::Ref<Platform::SceneObject> g;

 protected:
  void OnStart() override;
};

}  // namespace Misc
