#pragma once

#include <cassert>
#include <cmath>

#include "platform/math/Mathf.h"

namespace Platform {

// World axes: +X right, +Y up, +Z forward (left-handed).
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }

  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }

  // Vectors too short to have a meaningful direction normalise to zero rather than blow up.
  Vector3 Normalized() const {
    const float magnitude = Magnitude();
    return magnitude > 1e-5f ? Vector3(x / magnitude, y / magnitude, z / magnitude) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
  friend constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }

  // Exact, so simulation results compare deterministically; use Approximately for tolerance.
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

  // Component-wise Mathf::Approximately: relative, so a computed near-zero component is not
  // approximately zero. Compare Distance against a tolerance for that.
  static bool Approximately(Vector3 a, Vector3 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) &&
           Mathf::Approximately(a.z, b.z);
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

  // The usual component formula; in this left-handed world Cross(Right, Up) is Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }

  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }

  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }

  // Unsigned angle in degrees, [0, 180]; atan2 stays accurate for nearly parallel vectors.
  static float Angle(Vector3 from, Vector3 to) {
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::kRad2Deg;
  }

  // Signed by the turn seen about axis: with axis Up, turning clockwise from above is positive,
  // matching headings.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const Vector3 cross = Cross(from, to);
    const float unsignedAngle = std::atan2(cross.Magnitude(), Dot(from, to)) * Mathf::kRad2Deg;
    return unsignedAngle * Mathf::Sign(Dot(axis, cross));
  }

  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrMagnitude = v.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrMagnitude));
  }

  // Steps towards target by at most maxDistance without overshooting.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
      return target;
    }
    return current + delta * (maxDistance / std::sqrt(sqrDistance));
  }

  // Component of v along onNormal (which need not be unit length); zero for a zero normal.
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < 8.0f * FLT_MIN) return Zero();
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
  }
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
  }

  // Mirrors direction off a surface with unit normal.
  static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
  }
};

}  // namespace Platform
