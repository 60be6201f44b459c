#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

class UnitView;

// What the game manager asks of a bullet's controller. The manager owns the controllers; the views
// are borrowed from the game scene's bullet pool.
class IBulletController {
 public:
  virtual ~IBulletController() = default;

  // The pooled view the bullet is shown with.
  virtual UnitView& View() const = 0;
  // Launches from `startPosition` toward the floor point `endPosition` (world x and z).
  virtual void Fly(const Platform::Vector3& startPosition, const Platform::Vector2& endPosition) = 0;
  // Stops the movement.
  virtual void Dispose() = 0;
};

}  // namespace Game
