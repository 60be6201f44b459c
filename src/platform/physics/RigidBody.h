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
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  Vector3 _velocity;
  Vector3 _angularVelocity;
  PhysicsWorld* _world = nullptr;
  btRigidBody* _body = nullptr;
  int _slot = -1;
};

}  // namespace Platform
