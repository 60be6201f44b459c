#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

class UnitView;

// What the game manager asks of a bullet's controller. The view is borrowed from the bullet pool.
class IBulletController {
 public:
  virtual ~IBulletController() = default;

  virtual UnitView& View() const = 0;
  virtual void Fly(const Platform::Vector3& startPosition, const Platform::Vector2& endPosition) = 0;
  virtual void Dispose() = 0;
};

}  // namespace Game
