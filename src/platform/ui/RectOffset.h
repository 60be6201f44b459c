#pragma once

namespace Platform {

// Distances inward from the four edges of a rectangle: a layout group's padding, the border of a
// sliced image. Files write it as [left, right, top, bottom].
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
  friend constexpr bool operator==(const RectOffset& a, const RectOffset& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
  }
};

}  // namespace Platform
