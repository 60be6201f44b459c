#pragma once

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace Platform {

// Unit quaternion rotation. Positive angles turn clockwise when looking along the axis, so a
// positive yaw about Up turns Forward towards Right, as headings do.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // Default-constructed is the identity, not the degenerate zero quaternion.

  constexpr Quaternion() = default;
  constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
  }

  // Roll about Z first, then pitch about X, then yaw about Y, each about the world axis.
  static Quaternion Euler(float x, float y, float z) {
    const float hx = x * Mathf::kDeg2Rad * 0.5f;
    const float hy = y * Mathf::kDeg2Rad * 0.5f;
    const float hz = z * Mathf::kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded (0,sy,0,cy) * (sx,0,0,cx) * (0,0,sz,cz).
    return {cy * sx * cz + sy * cx * sz,
            sy * cx * cz - cy * sx * sz,
            cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
  }
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  // At straight up or down yaw and roll are the same turn, so roll reads back as 0.
  Vector3 EulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm == 0.0) return Vector3::Zero();
    const double s = 2.0 / norm;
    const double m00 = 1.0 - s * (qy * qy + qz * qz);
    const double m02 = s * (qx * qz + qw * qy);
    const double m10 = s * (qx * qy + qw * qz);
    const double m11 = 1.0 - s * (qx * qx + qz * qz);
    const double m12 = s * (qy * qz - qw * qx);
    const double m20 = s * (qx * qz - qw * qy);
    const double m22 = 1.0 - s * (qx * qx + qy * qy);

    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // Within ~1e-4 degrees of a pole, float noise decides how the turn splits between yaw and
    // roll; giving it all to yaw makes Euler(90, y, 0) read back as itself.
    if (cosPitch > 2e-6) {
      yaw = std::atan2(m02, m22);
      roll = std::atan2(m10, m11);
    } else {
      yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
  }

  // Rotation that turns Forward onto forward, with its up as close to up as possible. A zero
  // forward gives the identity; an up parallel to forward falls back to the shortest turn.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::Zero()) return FromToRotation(Vector3::Forward(), f);
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
  }

  // Shortest rotation taking from's direction onto to's. Opposite directions turn 180 degrees
  // about the axis closest to Up, so a flat about-face is a pure yaw.
  static Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
      Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a).Normalized();
      if (axis == Vector3::Zero()) axis = Vector3::Right();
      return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
  }

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Zero has no direction, so it normalises to the identity.
  Quaternion Normalized() const {
    const float magnitude = std::sqrt(Dot(*this, *this));
    if (magnitude < 1e-5f) return Identity();
    return {x / magnitude, y / magnitude, z / magnitude, w / magnitude};
  }

  // True inverse, so it also undoes non-unit quaternions; the zero quaternion gives the identity.
  static Quaternion Inverse(Quaternion q) {
    const float sqrMagnitude = Dot(q, q);
    if (sqrMagnitude == 0.0f) return Identity();
    return {-q.x / sqrMagnitude, -q.y / sqrMagnitude, -q.z / sqrMagnitude, q.w / sqrMagnitude};
  }

  // Angle in degrees, [0, 180], of the turn from a to b.
  static float Angle(Quaternion a, Quaternion b) {
    const Quaternion d = Inverse(a) * b;
    const float vector = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(vector, std::fabs(d.w)) * Mathf::kRad2Deg;
  }

  // Normalised linear blend, taking the short way round; t is clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ta = 1.0f - t;
    const float tb = t * sign;
    return Quaternion(a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb,
                      a.w * ta + b.w * tb).Normalized();
  }

  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }

  // Constant angular speed, taking the short way round.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    float sign = 1.0f;
    if (d < 0.0f) {
      d = -d;
      sign = -1.0f;
    }
    float ta = 1.0f - t;
    float tb = t;
    // Nearly equal rotations: sin(theta) vanishes, and the linear blend is just as accurate.
    if (d < 0.9995f) {
      const float theta = std::acos(d);
      const float sinTheta = std::sin(theta);
      ta = std::sin(ta * theta) / sinTheta;
      tb = std::sin(tb * theta) / sinTheta;
    }
    tb *= sign;
    return Quaternion(a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb,
                      a.w * ta + b.w * tb).Normalized();
  }

  // Turns from towards to by at most maxDegrees, landing exactly on to; negative backs away.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    if (maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
  }

  // a * b applies b first, then a.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }

  // Rotates v; q is assumed unit length.
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }

  // Exact component comparison; Approximately compares rotations.
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

  // q and -q are the same rotation, hence the absolute dot.
  static bool Approximately(Quaternion a, Quaternion b) {
    return std::fabs(Dot(a, b)) > 1.0f - 1e-6f;
  }

 private:
  static float WrapDegrees(double radians) {
    double degrees = radians * (180.0 / 3.14159265358979323846);
    if (degrees < 0.0) degrees += 360.0;
    const float wrapped = static_cast<float>(degrees);
    // Rounding can land a tiny negative angle on 360; the + 0 turns -0 into 0.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
  }

  // Rotation whose columns are the given orthonormal right, up and forward axes.
  static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Divide by the largest component to keep the square root well away from zero.
    if (trace > 0.0f) {
      const float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
      const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
      q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
      const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
      q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
      const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
      q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
  }
};

}  // namespace Platform
