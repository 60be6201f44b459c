/*
 * Reduces radius, height and direction to a segment with a radius, under the object's scale.
 * Out-of-range fields are stored as given and made usable only in ScaledShape, while FieldFault
 * puts the first such problem into words.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void CapsuleCollider::SetRadius(float value) {
  _radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  _height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  _direction = axis;
  ShapeChanged();
}

Collider::LocalShape CapsuleCollider::ScaledShape(const Vector3& scale) const {
  LocalShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = Vector3::Scale(center(), scale);
  int axis = _direction >= 0 && _direction <= 2 ? _direction : Y;
  float along = std::abs(scale[axis]);
  float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
  shape.axis = axis;
  shape.radius = std::abs(_radius) * across;
  // Takes the end sphere off half the length: radius 0.5 and height 2 along Y at scale (1, 3, 2)
  // give radius 1 and 3 - 1 = 2. A negative result becomes 0, a sphere.
  shape.halfSegment = std::max(0.0f, std::abs(_height) * along * 0.5f - shape.radius);
  return shape;
}

std::string CapsuleCollider::FieldFault() const {
  if (_direction < 0 || _direction > 2) return "direction must be 0 (X), 1 (Y) or 2 (Z); Y is used";
  if (_radius < 0) return "radius is negative; its magnitude is used";
  if (_height < 0) return "height is negative; its magnitude is used";
  return {};
}

}  // namespace Platform
