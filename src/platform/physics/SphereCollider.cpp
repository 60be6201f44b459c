/*
 * Gives the sphere's shape under an object's scale, and reports a negative radius whose magnitude
 * is still used.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void SphereCollider::SetRadius(float value) {
  _radius = value;
  ShapeChanged();
}

Collider::LocalShape SphereCollider::ScaledShape(const Vector3& scale) const {
  LocalShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = Vector3::Scale(center(), scale);
  // A sphere stays round: scale (1, -3, 2) gives factor 3, so radius 0.5 becomes 1.5.
  float factor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  shape.radius = std::abs(_radius) * factor;
  return shape;
}

std::string SphereCollider::FieldFault() const {
  return _radius < 0 ? "radius is negative; its magnitude is used" : std::string();
}

}  // namespace Platform
