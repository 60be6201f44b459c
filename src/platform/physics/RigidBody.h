#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

class btRigidBody;

namespace Platform {

class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, over the next fixed step
  Acceleration,    // metres per second squared, over the next fixed step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// World axes along which the simulation neither moves nor turns a body (a walking character that
// walls push but that never tips over or leaves the floor). Code still places the body freely.
enum class RigidBodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// Whether `set` holds every flag of `flags`.
constexpr bool Holds(RigidBodyConstraints set, RigidBodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

// A file names the constraints: "constraints": ["FreezePositionY", "FreezeRotation"].
template <>
struct FieldTraits<RigidBodyConstraints> {
  static bool Load(const Json& json, RigidBodyConstraints& out, FieldContext& context, const std::string& pointer);
  static void Copy(const RigidBodyConstraints& from, RigidBodyConstraints& to, const CloneMap&) { to = from; }
};

// Layers a file lists by number, as objects give theirs, kept as a mask: [9, 13].
struct LayerSet {
  int mask = 0;
};

template <>
struct FieldTraits<LayerSet> {
  static bool Load(const Json& json, LayerSet& out, FieldContext& context, const std::string& pointer);
  static void Copy(const LayerSet& from, LayerSet& to, const CloneMap&) { to = from; }
};

// Makes its object simulated: the body moves the object (and the non-trigger colliders on it) at
// every fixed step. A kinematic body is moved by code and pushes simulated bodies aside. Moving a
// simulated body's transform in code teleports it and keeps its velocity. The body's centre of
// mass is its object's origin.
class RigidBody final : public Behaviour {
 public:
  ~RigidBody() override;

  float mass() const { return _mass; }
  void SetMass(float value);
  // Linear and angular damping per second: the velocity falls by a factor of e^-drag each second.
  float drag() const { return _drag; }
  void SetDrag(float value);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float value);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool value);
  // Velocity along a frozen axis is dropped, whether set, pushed or left from before.
  RigidBodyConstraints constraints() const { return _constraints; }
  void SetConstraints(RigidBodyConstraints value);
  // A mask of layers whose colliders the body passes through, and that pass through it (a level's
  // floor, for a character that code keeps at its height). Queries still meet them all. Layers are
  // read as two colliders first come near each other; a pair already made keeps going.
  int excludeLayers() const { return _excludeLayers.mask; }
  void SetExcludeLayers(int mask);

  // World-space velocity. Set or pushed while the body is out of the world, it is kept for when
  // it enters.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& value);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  // A body at rest for a while sleeps (velocity exactly zero) until something touches or pushes it.
  bool IsSleeping() const;
  void WakeUp();
  bool inWorld() const { return _body != nullptr; }

  static void Fields(FieldList<RigidBody>& f) {
    f("mass", &RigidBody::_mass);
    f("drag", &RigidBody::_drag);
    f("angularDrag", &RigidBody::_angularDrag);
    f("useGravity", &RigidBody::_useGravity);
    f("isKinematic", &RigidBody::_isKinematic);
    f("constraints", &RigidBody::_constraints);
    f("excludeLayers", &RigidBody::_excludeLayers);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();
  // 1 along each world axis the body may move (or turn) along, 0 along a frozen one.
  Vector3 linearFreedom() const;
  Vector3 angularFreedom() const;

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  RigidBodyConstraints _constraints = RigidBodyConstraints::None;
  LayerSet _excludeLayers;
  Vector3 _velocity;
  Vector3 _angularVelocity;
  PhysicsWorld* _world = nullptr;
  btRigidBody* _body = nullptr;
  int _slot = -1;
};

}  // namespace Platform
