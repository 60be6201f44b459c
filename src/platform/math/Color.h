/*
 * Colour arithmetic on four independent floats, done by value without any shared state. The
 * operators treat alpha just like red, green and blue and never clamp, so an opaque colour minus
 * another opaque one has alpha 0, and doubling an opaque one gives alpha 2. Blending is built from
 * these operators.
 */
#pragma once

#include "platform/math/Mathf.h"

namespace Platform {

// Linear RGBA with float channels, nominally in [0, 1] but not clamped, so sums can go over.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // Alpha starts at 0 too, so a default colour equals Clear() and not Black(), while the
  // three-channel form is opaque.
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
  friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
  // Component-wise, i.e. tinting one colour by another.
  friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend constexpr Color operator*(float s, Color c) { return c * s; }

  // Exact, so results that differ only by rounding compare unequal; Approximately allows for that.
  friend constexpr bool operator==(Color p, Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }
  friend constexpr bool operator!=(Color p, Color q) { return !(p == q); }

  static bool Approximately(Color p, Color q) {
    return Mathf::Approximately(p.r, q.r) && Mathf::Approximately(p.g, q.g) &&
           Mathf::Approximately(p.b, q.b) && Mathf::Approximately(p.a, q.a);
  }

  // All four channels, alpha included; t is clamped.
  static constexpr Color Lerp(Color from, Color to, float t) {
    t = Mathf::Clamp01(t);
    // Red to Blue at 0.25 gives (0.75, 0, 0.25, 1): both ends are opaque, so alpha stays put.
    return from + (to - from) * t;
  }
};

}  // namespace Platform
