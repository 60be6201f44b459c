/*
 * Holds a body's settings and velocities, loads its constraint and layer lists from JSON, and
 * passes changes on to the physics world. Setters store the value in a field first, then tell the
 * world if the body is in one, so they work at any time. Velocities live in two places: with a
 * Bullet body present the getters read Bullet's, otherwise the stored fields. Frozen axes are
 * applied as vectors of zeros and ones multiplied into whatever is written.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::FromBullet;
using Detail::ToBullet;

namespace {

struct ConstraintName {
  const char* name;
  RigidBodyConstraints flags;
};

// The names accepted in JSON, also listed in the error for an unknown one. The last three name
// whole groups, so a list may mix them with single axes.
constexpr ConstraintName kConstraintNames[] = {
    {"FreezePositionX", RigidBodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidBodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidBodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidBodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidBodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidBodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidBodyConstraints::FreezePosition},
    {"FreezeRotation", RigidBodyConstraints::FreezeRotation},
    {"FreezeAll", RigidBodyConstraints::FreezeAll},
};

// Gives a multiplier per axis: 0 where the set holds that axis's flag, 1 where it does not. With
// only y frozen the result is (1, 0, 1), which turns a velocity of (2, 5, 1) into (2, 0, 1).
Vector3 Freedom(RigidBodyConstraints set, RigidBodyConstraints x, RigidBodyConstraints y, RigidBodyConstraints z) {
  return {Holds(set, x) ? 0.0f : 1.0f, Holds(set, y) ? 0.0f : 1.0f, Holds(set, z) ? 0.0f : 1.0f};
}

}  // namespace

// Combines the listed names with a bitwise or, so order and repeats do not matter and an empty
// array means no constraints. The first bad item ends the load with an error at its index.
bool FieldTraits<RigidBodyConstraints>::Load(const Json& json, RigidBodyConstraints& out, FieldContext& context,
                                             const std::string& pointer) {
  if (!json.is_array())
    return context.Fail(pointer, std::string("expected an array of constraint names, found ") + JsonKind(json)), false;
  RigidBodyConstraints set = RigidBodyConstraints::None;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& item = json[i];
    const ConstraintName* found = nullptr;
    if (item.is_string())
      for (const ConstraintName& entry : kConstraintNames)
        if (item.get<std::string>() == entry.name) found = &entry;
    if (!found) {
      std::string known;
      for (const ConstraintName& entry : kConstraintNames) known += std::string(known.empty() ? "" : ", ") + entry.name;
      return context.Fail(JsonPath(pointer, i), "expected a constraint name (" + known + "), found " + item.dump()), false;
    }
    set = set | found->flags;
  }
  // Written only once every item has passed, so a failed load leaves the caller's value as it was.
  out = set;
  return true;
}

bool FieldTraits<LayerSet>::Load(const Json& json, LayerSet& out, FieldContext& context, const std::string& pointer) {
  if (!json.is_array())
    return context.Fail(pointer, std::string("expected an array of layer numbers, found ") + JsonKind(json)), false;
  int mask = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& item = json[i];
    // Anything but an integer becomes -1, so the range check below rejects it too; 3.0 is refused
    // because JSON holds it as a float.
    const long long layer = item.is_number_integer() ? item.get<long long>() : -1;
    if (layer < 0 || layer > 31)
      return context.Fail(JsonPath(pointer, i), "expected a layer number from 0 to 31, found " + item.dump()), false;
    // The shift is unsigned because layer 31 lands on the sign bit of an int. Layers [0, 3] give 1
    // | 8 = 9.
    mask |= static_cast<int>(1u << layer);
  }
  out.mask = mask;
  return true;
}

// The world's slot holds a plain pointer to this component, so it has to be taken out before the
// memory goes.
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

void RigidBody::SetExcludeLayers(int mask) {
  _excludeLayers.mask = mask;
  SettingsChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints value) {
  _constraints = value;
  // The stored velocities lose their newly frozen parts before the world hears of the change.
  _velocity = Vector3::Scale(_velocity, linearFreedom());
  _angularVelocity = Vector3::Scale(_angularVelocity, angularFreedom());
  SettingsChanged();
}

Vector3 RigidBody::linearFreedom() const {
  return Freedom(_constraints, RigidBodyConstraints::FreezePositionX, RigidBodyConstraints::FreezePositionY,
                 RigidBodyConstraints::FreezePositionZ);
}

Vector3 RigidBody::angularFreedom() const {
  return Freedom(_constraints, RigidBodyConstraints::FreezeRotationX, RigidBodyConstraints::FreezeRotationY,
                 RigidBodyConstraints::FreezeRotationZ);
}

Vector3 RigidBody::velocity() const { return _body ? FromBullet(_body->getLinearVelocity()) : _velocity; }

void RigidBody::SetVelocity(const Vector3& value) {
  _velocity = Vector3::Scale(value, linearFreedom());
  // A kinematic body only records the value; Bullet's copy is left alone.
  if (_body && !_isKinematic) {
    _body->setLinearVelocity(ToBullet(_velocity));
    // Setting a velocity does not wake a sleeping Bullet body, which would otherwise stay put.
    _body->activate(true);
  }
}

Vector3 RigidBody::angularVelocity() const {
  return _body ? FromBullet(_body->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
  _angularVelocity = Vector3::Scale(value, angularFreedom());
  if (_body && !_isKinematic) {
    _body->setAngularVelocity(ToBullet(_angularVelocity));
    _body->activate(true);
  }
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (_isKinematic) return;
  if (!_body) {
    // Out of the world there is no step for a force to act over; pushes are kept as velocity.
    if (mode == ForceMode::Impulse && _mass > 0) _velocity += Vector3::Scale(force, linearFreedom()) / _mass;
    if (mode == ForceMode::VelocityChange) _velocity += Vector3::Scale(force, linearFreedom());
    return;
  }
  // Bullet's own pushes respect the frozen axes; a velocity change is written directly.
  switch (mode) {
    case ForceMode::Force:
      _body->applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again in its
      // step: at mass 2, an acceleration of 10 is applied as a force of 20.
      _body->applyCentralForce(ToBullet(force) / _body->getInvMass());
      break;
    case ForceMode::Impulse:
      _body->applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      _body->setLinearVelocity(_body->getLinearVelocity() + ToBullet(Vector3::Scale(force, linearFreedom())));
      break;
  }
  _body->activate(true);
}

// Without a Bullet body the answer is false. A body that merely wants to deactivate still counts
// as awake.
bool RigidBody::IsSleeping() const { return _body && _body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
  if (_body) _body->activate(true);
}

// Asking for the world creates it if this is the first physics component to need it.
void RigidBody::OnEnable() { PhysicsWorld::Of(sceneObject().scene().engine()).Add(*this); }

void RigidBody::OnDisable() {
  if (_world) _world->Remove(*this);
}

void RigidBody::SettingsChanged() {
  if (_world) _world->SettingsChanged(*this);
}

}  // namespace Platform
