#pragma once

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ColliderShape.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class PhysicsWorld;
class RigidBody;

// A solid that queries meet and bodies collide with. It takes its layer from its object and
// follows the object's transform (scale included). It is in the physics world while it is enabled
// on an object active in a live scene. A collider with no RigidBody on its object is static: it
// moves only when its object is moved, and static colliders never pair with each other.
// A trigger collider is a volume: bodies pass through it, and the behaviours of its object hear
// OnVolumeEntered / OnVolumeExited for the other colliders that come and go.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& value);
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool value);

  // The body that moves this collider (the RigidBody of its own object), or nullptr.
  RigidBody* attachedRigidBody() const;
  // True while the collider takes part in physics.
  bool inWorld() const { return _world != nullptr; }
  // The solid where the object's transform places it now.
  ColliderShape worldShape() const;

  // The shape in the object's frame, with the object's scale applied.
  struct LocalShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
    Vector3 center;
    Vector3 halfExtents;
    float radius = 0;
    // Capsules: half the distance between the centres of the end spheres, along `axis` (0 X, 1 Y, 2 Z).
    float halfSegment = 0;
    int axis = 1;
  };
  virtual LocalShape ScaledShape(const Vector3& scale) const = 0;
  static ColliderShape Place(const LocalShape& local, const Vector3& position, const Quaternion& rotation);
  // What is wrong with the collider's fields, or "" (reported when it enters the world).
  virtual std::string FieldFault() const { return {}; }

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Derived setters call this so the world rebuilds the shape.
  void ShapeChanged();

  template <class T>
  static void ColliderFields(FieldList<T>& f) {
    f("center", &Collider::_center);
    f("isTrigger", &Collider::_isTrigger);
  }

 private:
  friend class PhysicsWorld;
  Vector3 _center;
  bool _isTrigger = false;
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
};

}  // namespace Platform
