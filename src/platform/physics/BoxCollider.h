#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
 public:
  // Full edge lengths in the object's frame, before its scale.
  const Vector3& size() const { return _size; }
  void SetSize(const Vector3& value);

  LocalShape ScaledShape(const Vector3& scale) const override;
  std::string FieldFault() const override;

  static void Fields(FieldList<BoxCollider>& f) {
    ColliderFields(f);
    f("size", &BoxCollider::_size);
  }

 private:
  Vector3 _size = Vector3::One();
};

}  // namespace Platform
