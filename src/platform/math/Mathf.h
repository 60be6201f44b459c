#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

namespace Platform {

// Scalar helpers shared by the vector, rotation and colour types. Angles are in degrees.
struct Mathf {
  static constexpr float kPi = 3.14159265358979323846f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;
  // Smallest positive (denormal) float; hardware that flushes denormals treats it as zero.
  static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

  // Where value sits between a and b, clamped to [0, 1]; 0 when the range is empty.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  // Steps towards target by at most maxDelta without overshooting; a negative maxDelta backs away.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    const float delta = target - current;
    if ((delta < 0.0f ? -delta : delta) <= maxDelta) return target;
    return current + Sign(delta) * maxDelta;
  }

  // Wraps t into [0, length]; length must be positive. The clamp absorbs rounding at the ends.
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }

  // Shortest signed turn from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  // Interpolates the short way round; the result is not wrapped into [0, 360).
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }

  // Relative tolerance of 1e-6, with an absolute floor of a few normal-float steps near zero.
  static bool Approximately(float a, float b) {
    const float largest = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::fmax(1e-6f * largest, 8.0f * FLT_MIN);
  }

  // Zero counts as positive, so a result can always be used as a direction.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  // Hermite ease between from and to; t is clamped.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
  }
};

}  // namespace Platform
