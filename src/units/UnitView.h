#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"

namespace Game {

// A thing on the level floor. Game logic sees it as a planar position (world x, world z) and a
// heading in degrees about the vertical axis (0 faces +Z, 90 faces +X); the view maps them onto its
// scene object.
class UnitView : public Platform::Behaviour {
 public:
  Platform::Vector2 Position() const;
  // Places the object at (x, 0, y): units stand on the floor, whatever height they had.
  void SetPosition(const Platform::Vector2& value);

  float Rotation() const;
  // Clears any pitch or roll.
  void SetRotation(float value);

 protected:
  UnitView() = default;
};

}  // namespace Game
