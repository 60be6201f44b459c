#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A cylinder with half-sphere ends along one axis of its object. `height` is the whole length,
// ends included; a height below twice the radius makes a sphere. The radius scales with the
// larger scale factor across the axis, the height with the one along it.
class CapsuleCollider final : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };

  float radius() const { return _radius; }
  void SetRadius(float value);
  float height() const { return _height; }
  void SetHeight(float value);
  int direction() const { return _direction; }
  void SetDirection(int axis);

  LocalShape ScaledShape(const Vector3& scale) const override;
  std::string FieldFault() const override;

  static void Fields(FieldList<CapsuleCollider>& f) {
    ColliderFields(f);
    f("radius", &CapsuleCollider::_radius);
    f("height", &CapsuleCollider::_height);
    f("direction", &CapsuleCollider::_direction);
  }

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = Y;
};

}  // namespace Platform
