#pragma once

#include "platform/content/ComponentRegistry.h"
#include "units/UnitView.h"

namespace Game {

// The level's lift: the living player who comes within Radius of it on the floor wins the level.
class LiftView : public UnitView {
 public:
  static void Fields(Platform::FieldList<LiftView>& f) { f("Radius", &LiftView::Radius); }

  float Radius = 1;
};

}  // namespace Game
