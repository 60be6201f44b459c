#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"

namespace Game {

// The level's lift: the living player who comes within Radius of it on the floor wins the level.
class LiftView : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<LiftView>& f) { f("Radius", &LiftView::Radius); }

  // On the floor: (world x, world z).
  Platform::Vector2 Position() const;

  float Radius = 1;
};

}  // namespace Game
