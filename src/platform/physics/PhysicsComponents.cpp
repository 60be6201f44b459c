/*
 * Binds each concrete collider, body and joint type to the name that scene and prefab files use.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // Changing one of these strings would break files that use it. Joint itself is abstract and
  // cannot be created, so it is not listed.
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<RigidBody>("RigidBody");
  registry.Register<HingeJoint>("HingeJoint");
  registry.Register<ConeTwistJoint>("ConeTwistJoint");
}

}  // namespace Platform
