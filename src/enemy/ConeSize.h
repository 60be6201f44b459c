#pragma once

#include <string>

#include "platform/content/FieldTraits.h"
#include "platform/math/Vector2.h"

namespace Game {

// The vision cone's half width (x) and length (y). Both must be positive: a zero width divides
// the clipped rays' texture coordinates by zero, a zero length leaves no cone to see with.
struct ConeSize : Platform::Vector2 {
  ConeSize() = default;
  constexpr ConeSize(float halfWidth, float length) : Platform::Vector2(halfWidth, length) {}

  bool Valid() const { return x > 0 && y > 0; }
};

}  // namespace Game

namespace Platform {

template <>
struct FieldTraits<Game::ConeSize> {
  static bool Load(const Json& json, Game::ConeSize& out, FieldContext& context, const std::string& pointer) {
    Vector2 read;
    if (!FieldTraits<Vector2>::Load(json, read, context, pointer)) return false;
    Game::ConeSize size(read.x, read.y);
    if (!size.Valid())
      return context.Fail(pointer, "expected a positive half width and length [x, y], found " + json.dump()), false;
    out = size;
    return true;
  }
  static void Copy(const Game::ConeSize& from, Game::ConeSize& to, const CloneMap&) { to = from; }
};

}  // namespace Platform
