/*
 * Gives the lift's place on the floor as world x and z.
 */
#include "units/LiftView.h"

#include "platform/scene/Transform.h"

namespace Game {

Platform::Vector2 LiftView::Position() const {
  const Platform::Vector3 world = transform().position();
  return {world.x, world.z};
}

}  // namespace Game
