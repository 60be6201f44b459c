#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// Scaled by the largest of its object's scale factors.
class SphereCollider final : public Collider {
 public:
  float radius() const { return _radius; }
  void SetRadius(float value);

  LocalShape ScaledShape(const Vector3& scale) const override;
  std::string FieldFault() const override;

  static void Fields(FieldList<SphereCollider>& f) {
    ColliderFields(f);
    f("radius", &SphereCollider::_radius);
  }

 private:
  float _radius = 0.5f;
};

}  // namespace Platform
