/*
 * Holds a hinge's settings, exposes them as named fields and builds its constraint from them.
 * SetLimits stores all three limit values and then asks for a rebuild, since a constraint takes
 * its limits only when it is created.
 */
#pragma once

#include "platform/physics/Joint.h"

namespace Platform {

// Turns about `axis` only, optionally between two angles (degrees, 0 where the joint took hold).
class HingeJoint final : public Joint {
 public:
  bool useLimits() const { return _useLimits; }
  float minAngle() const { return _minAngle; }
  float maxAngle() const { return _maxAngle; }
  void SetLimits(bool use, float minDegrees, float maxDegrees);

  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* other, const btVector3& worldAnchor,
                                                      const btVector3& worldAxis) const override;

  static void Fields(FieldList<HingeJoint>& f) {
    JointFields(f);
    f("useLimits", &HingeJoint::_useLimits);
    f("minAngle", &HingeJoint::_minAngle);
    f("maxAngle", &HingeJoint::_maxAngle);
  }

 private:
  // While this is false the two angles are kept but have no effect.
  bool _useLimits = false;
  float _minAngle = -90;
  float _maxAngle = 90;
};

}  // namespace Platform
