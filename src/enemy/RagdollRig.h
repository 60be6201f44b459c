#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::Enemy {

// On the root of a ragdoll template: the body at the ragdoll's centre, which takes the push of the
// killing blow.
class RagdollRig : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<RagdollRig>& f) { f("centerRig", &RagdollRig::centerRig); }

  Platform::Ref<Platform::RigidBody> centerRig;
};

}  // namespace Game::Enemy
