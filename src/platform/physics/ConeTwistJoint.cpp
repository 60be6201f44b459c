/*
 * Turns the cone's spans and an anchor and axis in world space into a Bullet cone-twist
 * constraint. Both bodies get the same world frame, each in its own coordinates, so the pose at
 * creation is the joint's rest pose.
 */
#include "platform/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/math/Mathf.h"

namespace Platform {

void ConeTwistJoint::SetSpans(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  _swingSpan1 = swing1Degrees;
  _swingSpan2 = swing2Degrees;
  _twistSpan = twistDegrees;
  SettingsChanged();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& own, btRigidBody* other,
                                                                    const btVector3& worldAnchor,
                                                                    const btVector3& worldAxis) const {
  // The cone's twist axis is the x axis of its frames.
  btVector3 p, q;
  btPlaneSpace1(worldAxis, p, q);
  // btMatrix3x3 takes its numbers row by row, so the axis, p and q become the columns. For axis
  // (1, 0, 0), p is (0, 1, 0) and q (0, 0, 1), which gives the identity.
  btMatrix3x3 basis(worldAxis.x(), p.x(), q.x(), worldAxis.y(), p.y(), q.y(), worldAxis.z(), p.z(), q.z());
  btTransform frame(basis, worldAnchor);
  btTransform inOwn = own.getWorldTransform().inverse() * frame;
  std::unique_ptr<btConeTwistConstraint> cone;
  if (other)
    cone = std::make_unique<btConeTwistConstraint>(own, *other, inOwn, other->getWorldTransform().inverse() * frame);
  else
    cone = std::make_unique<btConeTwistConstraint>(own, inOwn);
  // Bullet wants radians: a span of 45 degrees goes in as about 0.785.
  cone->setLimit(_swingSpan1 * Mathf::kDeg2Rad, _swingSpan2 * Mathf::kDeg2Rad, _twistSpan * Mathf::kDeg2Rad);
  return cone;
}

}  // namespace Platform
