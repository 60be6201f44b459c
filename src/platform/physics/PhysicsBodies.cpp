// Rigid bodies (Bullet's bodies made of their objects' colliders) and the joints between them.
#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::FromBullet;
using Detail::ToBullet;

// Bodies -------------------------------------------------------------------------------------------

float PhysicsWorld::Impl::BodyMass(RigidBody& rigidBody, bool report) {
  // Bullet treats mass 0 as immovable: forces and contacts do not push such a body.
  if (rigidBody._isKinematic) return 0;
  if (rigidBody._mass > 0 && std::isfinite(rigidBody._mass)) return rigidBody._mass;
  if (report) Log::Error(Detail::Describe(rigidBody) + ": mass must be a positive number; 1 is used");
  return 1;
}

void PhysicsWorld::Impl::ApplySettings(BodySlot& slot, bool report) {
  RigidBody& rigidBody = *slot.rigidBody;
  btRigidBody& body = *slot.body;
  float mass = BodyMass(rigidBody, report);
  btVector3 inertia(0, 0, 0);
  // An empty compound has no extent to derive inertia from. The inertia then stays zero, which
  // Bullet takes as no turning under torque.
  if (mass > 0 && slot.compound->getNumChildShapes() > 0) slot.compound->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  // Bullet keeps (1 - damping)^dt of the velocity over a step, so this makes it decay as exp(-drag
  // * dt). Drag 1 gives damping 0.632, which leaves 0.368 of the speed after one second. Zero or
  // negative drag means no damping.
  auto damping = [](float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
  body.setDamping(damping(rigidBody._drag), damping(rigidBody._angularDrag));
  // The kinematic flag is cleared first, so a body that stops being kinematic loses it.
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rigidBody._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (rigidBody._useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag only keeps the world from assigning its gravity; what the body already carries has
    // to be zeroed here.
    body.setGravity(btVector3(0, 0, 0));
  }
  // Bullet scales every push by these factors, per world axis.
  body.setLinearFactor(ToBullet(rigidBody.linearFreedom()));
  body.setAngularFactor(ToBullet(rigidBody.angularFreedom()));
  // The factors act on pushes, not on motion already under way. With factor (1, 0, 1), velocity
  // (3, -2, 0) becomes (3, 0, 0).
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  // A kinematic body must stay awake to follow its transform. The forced call is needed because
  // setActivationState does not leave DISABLE_DEACTIVATION.
  if (rigidBody._isKinematic)
    body.forceActivationState(DISABLE_DEACTIVATION);
  else
    body.forceActivationState(ACTIVE_TAG);
  // Fast pieces (a ragdoll's death push) would pass through thin walls in one step.
  btVector3 center;
  btScalar radius = 0;
  if (slot.compound->getNumChildShapes() > 0) slot.compound->getBoundingSphere(center, radius);
  if (radius > 0) {
    // Sweeping starts once a step moves the body more than half its bounding radius. Radius 0.5
    // gives a threshold of 0.25 and a swept sphere of 0.2.
    body.setCcdMotionThreshold(radius * 0.5f);
    body.setCcdSweptSphereRadius(radius * 0.4f);
  }
}

void PhysicsWorld::Impl::CreateBody(int index, bool report) {
  BodySlot& slot = bodies[index];
  RigidBody& rigidBody = *slot.rigidBody;
  slot.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(slot.colliders.size()));
  for (int collider : slot.colliders) {
    ColliderSlot& part = colliders[collider];
    // The compound only borrows the child shapes, so each collider's bulletShape must outlive it.
    slot.compound->addChildShape(ToBullet(part.local.center, Quaternion::Identity()), part.bulletShape.get());
  }
  // Mass 1 and this inertia are placeholders that ApplySettings overwrites. There is no motion
  // state, so SyncBody and WriteBack carry poses between transform and body.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, slot.compound.get(), btVector3(1, 1, 1));
  slot.body = std::make_unique<btRigidBody>(info);
  const Transform& placement = rigidBody.transform();
  slot.position = placement.position();
  slot.rotation = placement.rotation();
  btTransform start = ToBullet(slot.position, slot.rotation);
  slot.body->setWorldTransform(start);
  slot.body->setInterpolationWorldTransform(start);
  slot.body->setUserIndex(index);
  slot.body->setUserIndex2(kBodyObject);
  // Must come before the velocities, which need the factors, and before addRigidBody, which reads
  // the gravity and kinematic flags.
  ApplySettings(slot, report);
  if (!rigidBody._isKinematic) {
    slot.body->setLinearVelocity(ToBullet(rigidBody._velocity) * slot.body->getLinearFactor());
    slot.body->setAngularVelocity(ToBullet(rigidBody._angularVelocity) * slot.body->getAngularFactor());
  }
  dynamics.addRigidBody(slot.body.get());
  rigidBody._body = slot.body.get();
}

void PhysicsWorld::Impl::DestroyBody(int index) {
  BodySlot& slot = bodies[index];
  if (!slot.body) return;
  // Constraints refer to the body, so they go before it does.
  DropConstraintsOf(index);
  RigidBody& rigidBody = *slot.rigidBody;
  // Saved so that CreateBody can start a replacement body with the same motion.
  rigidBody._velocity = FromBullet(slot.body->getLinearVelocity());
  rigidBody._angularVelocity = FromBullet(slot.body->getAngularVelocity());
  dynamics.removeRigidBody(slot.body.get());
  // The body points to the compound and is therefore freed first.
  slot.body.reset();
  slot.compound.reset();
  rigidBody._body = nullptr;
}

// The body's solid changed: Bullet keeps collision data per child shape, so start afresh.
void PhysicsWorld::Impl::RebuildBody(int index) {
  // The joints dropped here are made again by ResolveJoints, from the pose at that time. The mass
  // error is not repeated, as AddBody has reported it.
  DestroyBody(index);
  CreateBody(index, false);
}

void PhysicsWorld::Impl::AddBody(RigidBody& rigidBody) {
  int index;
  // Freed slots are reused before the list grows; each use gets a new serial.
  if (!freeBodies.empty()) {
    index = freeBodies.back();
    freeBodies.pop_back();
  } else {
    index = static_cast<int>(bodies.size());
    bodies.emplace_back();
  }
  BodySlot& slot = bodies[index];
  slot = BodySlot{};
  slot.rigidBody = &rigidBody;
  slot.serial = nextSerial++;
  rigidBody._slot = index;
  ++bodyCount;
  std::vector<Collider*> own;
  rigidBody.sceneObject().GetComponents(own);
  for (Collider* collider : own) {
    // Colliders outside the world and triggers add nothing to the solid.
    if (!collider->_world || collider->isTrigger()) continue;
    ColliderSlot& part = colliders[collider->_slot];
    DropStatic(part);
    part.body = index;
    slot.colliders.push_back(collider->_slot);
  }
  CreateBody(index, true);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& rigidBody) {
  int index = rigidBody._slot;
  // The compound must be gone before its shapes are handed back as static colliders, and the slot
  // is cleared last because it holds their list.
  DestroyBody(index);
  BodySlot& slot = bodies[index];
  for (int collider : slot.colliders) {
    colliders[collider].body = -1;
    MakeStatic(collider);
  }
  slot = BodySlot{};
  rigidBody._slot = -1;
  rigidBody._world = nullptr;
  freeBodies.push_back(index);
  --bodyCount;
}

void PhysicsWorld::Impl::SyncBody(BodySlot& slot) {
  const Transform& placement = slot.rigidBody->transform();
  Vector3 position = placement.position();
  Quaternion rotation = placement.rotation();
  // An exact comparison with the last synced pose tells whether code moved the object. WriteBack
  // records its own moves, so they do not count.
  if (position == slot.position && rotation == slot.rotation) return;
  slot.position = position;
  slot.rotation = rotation;
  btTransform moved = ToBullet(position, rotation);
  // For a kinematic body the interpolation transform stays behind, and Bullet derives its velocity
  // from the difference.
  slot.body->setWorldTransform(moved);
  if (!slot.rigidBody->_isKinematic) {
    // Moved by code: a teleport, velocity kept.
    slot.body->setInterpolationWorldTransform(moved);
    // A sleeping body would otherwise hang wherever it was put.
    slot.body->activate(true);
  }
  dynamics.updateSingleAabb(slot.body.get());
}

void PhysicsWorld::Impl::WriteBack() {
  writeOrder.clear();
  for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
    BodySlot& slot = bodies[i];
    // Kinematic bodies are placed by code, and sleeping ones have not moved.
    if (!slot.rigidBody || !slot.body || slot.rigidBody->_isKinematic || !slot.body->isActive()) continue;
    // Pairs sort by depth, then by slot: (0, 5) comes before (1, 2).
    writeOrder.emplace_back(Detail::DepthOf(slot.rigidBody->transform()), i);
  }
  // Parents first: moving a parent carries its children, which are then placed themselves.
  std::sort(writeOrder.begin(), writeOrder.end());
  for (const auto& [depth, index] : writeOrder) {
    BodySlot& slot = bodies[index];
    const btTransform& placed = slot.body->getWorldTransform();
    Transform& transform = slot.rigidBody->transform();
    transform.SetPosition(FromBullet(placed.getOrigin()));
    // A body that cannot turn keeps the rotation code gave it, bit for bit.
    if (!Holds(slot.rigidBody->_constraints, RigidBodyConstraints::FreezeRotation))
      transform.SetRotation(FromBullet(placed.getRotation()));
    // Read back from the transform rather than copied from Bullet: any rounding on the way would
    // look to SyncBody like a move by code.
    slot.position = transform.position();
    slot.rotation = transform.rotation();
  }
}

// Joints -------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::DropConstraint(JointEntry& entry) {
  if (!entry.constraint) return;
  // The world keeps a raw pointer, so the constraint is removed before it is freed. The entry
  // itself stays, and ResolveJoints can fill it again.
  dynamics.removeConstraint(entry.constraint.get());
  entry.constraint.reset();
  entry.joint->_constraint = nullptr;
  entry.ownBody = entry.otherBody = -1;
}

void PhysicsWorld::Impl::DropConstraintsOf(int body) {
  for (auto& entry : joints)
    if (entry->constraint && (entry->ownBody == body || entry->otherBody == body)) DropConstraint(*entry);
}

void PhysicsWorld::Impl::ResolveJoints() {
  for (auto& entry : joints) {
    // Joints that cannot be built yet are tried again on each call; the reported flag keeps their
    // errors to one each.
    if (entry->constraint) continue;
    Joint& joint = *entry->joint;
    RigidBody* own = joint.GetComponent<RigidBody>();
    if (!own) {
      if (!entry->reported) Log::Error(Detail::Describe(joint) + ": needs a RigidBody on its object");
      entry->reported = true;
      continue;
    }
    RigidBody* other = joint._connectedBody.Get();
    // A connected body that was destroyed leaves the joint with nothing to hold.
    if (!other && joint._connectedBody.AnchorHandle()) continue;
    if (other == own) {
      if (!entry->reported) Log::Error(Detail::Describe(joint) + ": connectedBody is its own body");
      entry->reported = true;
      continue;
    }
    // Either body may not have been created yet.
    if (!own->_body || (other && !other->_body)) continue;
    const Transform& placement = joint.transform();
    Vector3 axis = placement.TransformDirection(joint._axis).Normalized();
    // A zero axis has no direction, so the object's own right is used.
    if (axis == Vector3::Zero()) axis = placement.right();
    Vector3 anchor = placement.TransformPoint(joint._anchor);
    entry->constraint = joint.CreateConstraint(*own->_body, other ? other->_body : nullptr, ToBullet(anchor), ToBullet(axis));
    dynamics.addConstraint(entry->constraint.get(), true);
    // DropConstraintsOf finds the constraint by these slots; -1 stands for the world and matches
    // no body.
    entry->ownBody = own->_slot;
    entry->otherBody = other ? other->_slot : -1;
    joint._constraint = entry->constraint.get();
  }
}

}  // namespace Platform
