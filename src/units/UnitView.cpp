/*
 * Maps a unit's floor position and heading onto its scene transform.
 */
#include "units/UnitView.h"

#include "platform/scene/Transform.h"

namespace Game {

Platform::Vector2 UnitView::Position() const {
  const Platform::Vector3 world = transform().position();
  return {world.x, world.z};
}

void UnitView::SetPosition(const Platform::Vector2& value) { transform().SetPosition({value.x, 0, value.y}); }

// The heading is relative to the parent, while the position is in world space.
float UnitView::Rotation() const { return transform().localEulerAngles().y; }

void UnitView::SetRotation(float value) { transform().SetLocalEulerAngles({0, value, 0}); }

}  // namespace Game
