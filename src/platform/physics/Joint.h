#pragma once

#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class btRigidBody;
class btTypedConstraint;
class btVector3;

namespace Platform {

class PhysicsWorld;

// Ties the RigidBody of its object to `connectedBody` (or to a fixed point in the world when that
// is empty) at `anchor`, a point in its object's frame. The joint takes hold at the first fixed
// step when both bodies are in the world, with the bodies where they are then; the two bodies no
// longer collide with each other.
class Joint : public Behaviour {
 public:
  ~Joint() override;

  const Ref<RigidBody>& connectedBody() const { return _connectedBody; }
  void SetConnectedBody(RigidBody* body);
  const Vector3& anchor() const { return _anchor; }
  void SetAnchor(const Vector3& value);
  // The joint's main axis in its object's frame: the hinge's axis, the cone's twist axis.
  const Vector3& axis() const { return _axis; }
  void SetAxis(const Vector3& value);
  // True once the joint holds its bodies together.
  bool connected() const { return _constraint != nullptr; }

  // The constraint for the two bodies, the anchor and axis given in world space.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* other,
                                                              const btVector3& worldAnchor,
                                                              const btVector3& worldAxis) const = 0;

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Derived setters call this: the joint is rebuilt at the next fixed step.
  void SettingsChanged();

  template <class T>
  static void JointFields(FieldList<T>& f) {
    f("connectedBody", &Joint::_connectedBody);
    f("anchor", &Joint::_anchor);
    f("axis", &Joint::_axis);
  }

 private:
  friend class PhysicsWorld;
  Ref<RigidBody> _connectedBody;
  Vector3 _anchor;
  Vector3 _axis = Vector3::Right();
  PhysicsWorld* _world = nullptr;
  btTypedConstraint* _constraint = nullptr;
};

}  // namespace Platform
