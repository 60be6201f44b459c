#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

namespace Platform {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }

  // Vectors too short to have a meaningful direction normalise to zero rather than blow up.
  Vector2 Normalized() const {
    const float magnitude = Magnitude();
    return magnitude > 1e-5f ? Vector2(x / magnitude, y / magnitude) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
  friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }

  // Exact, so simulation results compare deterministically; use Approximately for tolerance.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

  // Component-wise Mathf::Approximately: relative, so a computed near-zero component is not
  // approximately zero. Compare Distance against a tolerance for that.
  static bool Approximately(Vector2 a, Vector2 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y);
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }

  // Unsigned angle in degrees, [0, 180]; atan2 stays accurate for nearly parallel vectors.
  static float Angle(Vector2 from, Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::kRad2Deg;
  }

  // Positive when to is counter-clockwise from from (x right, y up); 180 is reported as +180.
  static float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }

  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrMagnitude = v.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrMagnitude));
  }

  // Steps towards target by at most maxDistance without overshooting.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
      return target;
    }
    return current + delta * (maxDistance / std::sqrt(sqrDistance));
  }
};

}  // namespace Platform
