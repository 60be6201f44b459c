#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

// A collider's solid in world space, with exact tests. Bullet's own ray and contact tests work
// with margins and iterative solvers that are off by up to about a centimetre; queries use these
// instead. Every shape is closed: a point on the surface is inside.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };

  Kind kind = Kind::Sphere;
  Vector3 center;
  // Boxes only: the box's axes are its rotation applied to the world axes.
  Quaternion rotation;
  Vector3 halfExtents;
  // Spheres and capsules.
  float radius = 0;
  // Capsules: from the centre to the centre of one end's sphere (the other end is opposite).
  Vector3 halfSegment;

  static ColliderShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
  static ColliderShape Sphere(const Vector3& center, float radius);
  static ColliderShape Capsule(const Vector3& center, const Vector3& halfSegment, float radius);

  // The axis-aligned box around the shape.
  void Bounds(Vector3& min, Vector3& max) const;
  bool Contains(const Vector3& point) const;
  // Where the segment start + t * delta (t in [0, 1]) first reaches the shape. False when it misses,
  // and when the start lies inside the shape: a shape is never hit from within.
  bool IntersectSegment(const Vector3& start, const Vector3& delta, float& fraction, Vector3& normal) const;
  // Whether the two solids share a point.
  bool Overlaps(const ColliderShape& other) const;
};

}  // namespace Platform
