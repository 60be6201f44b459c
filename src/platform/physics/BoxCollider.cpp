/*
 * Turns edge lengths and an object's scale into the half extents of a box, and passes size changes
 * on to the world through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace Platform {

void BoxCollider::SetSize(const Vector3& value) {
  _size = value;
  ShapeChanged();
}

Collider::LocalShape BoxCollider::ScaledShape(const Vector3& scale) const {
  LocalShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = Vector3::Scale(center(), scale);
  Vector3 size = Vector3::Scale(_size, scale);
  // Mirrored scales must not give negative extents: size 2 at scale -3 becomes -6, then 3.
  shape.halfExtents = {std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f};
  return shape;
}

std::string BoxCollider::FieldFault() const {
  if (_size.x < 0 || _size.y < 0 || _size.z < 0) return "size has a negative part; its magnitude is used";
  return {};
}

}  // namespace Platform
