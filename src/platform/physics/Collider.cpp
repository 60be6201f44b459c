/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destruction removes
 * it, and setters report changes only while _world is set. World shapes are computed on request,
 * by scaling in the derived class and then placing the result.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Collider::~Collider() {
  // Normally gone from the world at OnDisable; this covers teardown paths without hooks.
  if (_world) _world->Remove(*this, false);
}

void Collider::SetCenter(const Vector3& value) {
  _center = value;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool value) {
  if (_isTrigger == value) return;
  _isTrigger = value;
  // A trigger leaves its body and the dynamics; the simplest correct change is to re-enter.
  if (_world) {
    // Kept in a local because _world marks membership and cannot be relied on after Remove.
    PhysicsWorld* world = _world;
    world->Remove(*this);
    if (isActiveAndEnabled()) world->Add(*this);
  }
}

RigidBody* Collider::attachedRigidBody() const {
  if (_isTrigger) return nullptr;
  RigidBody* body = GetComponent<RigidBody>();
  // A body outside the world moves nothing, so it counts as none.
  return body && body->inWorld() ? body : nullptr;
}

ColliderShape Collider::worldShape() const {
  const Transform& placement = transform();
  return Place(ScaledShape(placement.lossyScale()), placement.position(), placement.rotation());
}

ColliderShape Collider::Place(const LocalShape& local, const Vector3& position, const Quaternion& rotation) {
  // The local centre is already scaled, so only turning and moving remain: (1, 0, 0) turned 180
  // degrees about Y at position (5, 0, 0) lands at (4, 0, 0).
  Vector3 center = position + rotation * local.center;
  switch (local.kind) {
    case ColliderShape::Kind::Box:
      return ColliderShape::Box(center, rotation, local.halfExtents);
    case ColliderShape::Kind::Sphere:
      return ColliderShape::Sphere(center, local.radius);
    case ColliderShape::Kind::Capsule: {
      Vector3 along;
      along[local.axis] = local.halfSegment;
      // The rotation goes into the half segment itself, so a placed capsule needs no separate one.
      return ColliderShape::Capsule(center, rotation * along, local.radius);
    }
  }
  return ColliderShape::Sphere(center, local.radius);
}

void Collider::OnEnable() { PhysicsWorld::Of(sceneObject().scene().engine()).Add(*this); }

void Collider::OnDisable() {
  if (_world) _world->Remove(*this);
}

void Collider::ShapeChanged() {
  if (_world) _world->ShapeChanged(*this);
}

}  // namespace Platform
