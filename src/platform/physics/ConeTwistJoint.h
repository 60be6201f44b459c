#pragma once

#include "platform/physics/Joint.h"

namespace Platform {

// A ball joint whose `axis` may swing within a cone and twist within a range, as a limb at a
// shoulder or hip. Angles are half-spans in degrees: `swingSpan1` and `swingSpan2` about the two
// directions across the axis, `twistSpan` about the axis itself.
class ConeTwistJoint final : public Joint {
 public:
  float swingSpan1() const { return _swingSpan1; }
  float swingSpan2() const { return _swingSpan2; }
  float twistSpan() const { return _twistSpan; }
  void SetSpans(float swing1Degrees, float swing2Degrees, float twistDegrees);

  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* other, const btVector3& worldAnchor,
                                                      const btVector3& worldAxis) const override;

  static void Fields(FieldList<ConeTwistJoint>& f) {
    JointFields(f);
    f("swingSpan1", &ConeTwistJoint::_swingSpan1);
    f("swingSpan2", &ConeTwistJoint::_swingSpan2);
    f("twistSpan", &ConeTwistJoint::_twistSpan);
  }

 private:
  float _swingSpan1 = 45;
  float _swingSpan2 = 45;
  float _twistSpan = 30;
};

}  // namespace Platform
