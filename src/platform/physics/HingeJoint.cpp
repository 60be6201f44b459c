/*
 * Stores the hinge's limits and builds a Bullet hinge from an anchor and axis in world space. With
 * a second body, both frames come from one world frame, so angle 0 is the pose at creation.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/math/Mathf.h"

namespace Platform {

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
  _useLimits = use;
  _minAngle = minDegrees;
  _maxAngle = maxDegrees;
  SettingsChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody* other,
                                                                const btVector3& worldAnchor,
                                                                const btVector3& worldAxis) const {
  // A hinge turns about the z axis of its frames.
  btVector3 p, q;
  btPlaneSpace1(worldAxis, p, q);
  // The axis fills the third column, with p and q as x and y. For axis (0, 0, 1) they are (0, -1,
  // 0) and (1, 0, 0).
  btMatrix3x3 basis(p.x(), q.x(), worldAxis.x(), p.y(), q.y(), worldAxis.y(), p.z(), q.z(), worldAxis.z());
  btTransform frame(basis, worldAnchor);
  btTransform inOwn = own.getWorldTransform().inverse() * frame;
  std::unique_ptr<btHingeConstraint> hinge;
  if (other)
    hinge = std::make_unique<btHingeConstraint>(own, *other, inOwn, other->getWorldTransform().inverse() * frame);
  else
    hinge = std::make_unique<btHingeConstraint>(own, inOwn);
  // Without this call a Bullet hinge turns freely.
  if (_useLimits) hinge->setLimit(_minAngle * Mathf::kDeg2Rad, _maxAngle * Mathf::kDeg2Rad);
  return hinge;
}

}  // namespace Platform
