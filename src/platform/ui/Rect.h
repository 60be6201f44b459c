#pragma once

#include "platform/math/Vector2.h"

namespace Platform {

// An axis-aligned rectangle: its lower-left corner and its size. Screen rectangles are in pixels
// with the origin at the bottom-left; texture windows in texture units (0 to 1 spans the texture).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
      : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edges on the minimum side count as inside, those on the maximum side do not, so neighbouring
  // rectangles never both contain a point.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  // The overlap of two rectangles; empty (zero size) when they do not overlap.
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x;
    const float y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
    const float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
    return x1 > x0 && y1 > y0 ? MinMax(x0, y0, x1, y1) : Rect(x0, y0, 0.0f, 0.0f);
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace Platform
