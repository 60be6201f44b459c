#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::FromBullet;
using Detail::ToBullet;

RigidBody::~RigidBody() {
  if (_world) _world->Remove(*this);
}

void RigidBody::SetMass(float value) {
  _mass = value;
  SettingsChanged();
}

void RigidBody::SetDrag(float value) {
  _drag = value;
  SettingsChanged();
}

void RigidBody::SetAngularDrag(float value) {
  _angularDrag = value;
  SettingsChanged();
}

void RigidBody::SetUseGravity(bool value) {
  _useGravity = value;
  SettingsChanged();
}

void RigidBody::SetIsKinematic(bool value) {
  _isKinematic = value;
  SettingsChanged();
}

Vector3 RigidBody::velocity() const { return _body ? FromBullet(_body->getLinearVelocity()) : _velocity; }

void RigidBody::SetVelocity(const Vector3& value) {
  _velocity = value;
  if (_body && !_isKinematic) {
    _body->setLinearVelocity(ToBullet(value));
    _body->activate(true);
  }
}

Vector3 RigidBody::angularVelocity() const {
  return _body ? FromBullet(_body->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
  _angularVelocity = value;
  if (_body && !_isKinematic) {
    _body->setAngularVelocity(ToBullet(value));
    _body->activate(true);
  }
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (_isKinematic) return;
  if (!_body) {
    // Out of the world there is no step for a force to act over; pushes are kept as velocity.
    if (mode == ForceMode::Impulse && _mass > 0) _velocity += force / _mass;
    if (mode == ForceMode::VelocityChange) _velocity += force;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      _body->applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      _body->applyCentralForce(ToBullet(force) / _body->getInvMass());
      break;
    case ForceMode::Impulse:
      _body->applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      _body->setLinearVelocity(_body->getLinearVelocity() + ToBullet(force));
      break;
  }
  _body->activate(true);
}

bool RigidBody::IsSleeping() const { return _body && _body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
  if (_body) _body->activate(true);
}

void RigidBody::OnEnable() { PhysicsWorld::Of(sceneObject().scene().engine()).Add(*this); }

void RigidBody::OnDisable() {
  if (_world) _world->Remove(*this);
}

void RigidBody::SettingsChanged() {
  if (_world) _world->SettingsChanged(*this);
}

}  // namespace Platform
