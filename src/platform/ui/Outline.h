#pragma once

#include "platform/ui/Shadow.h"

namespace Platform {

// A shadow drawn four times, at the four diagonal offsets, so the graphic gets a dark rim on
// every side.
class Outline final : public Shadow {
 public:
  int copyCount() const override { return 4; }
  Vector2 CopyOffset(int index) const override {
    const float x = index % 2 == 0 ? _effectDistance.x : -_effectDistance.x;
    const float y = index < 2 ? _effectDistance.y : -_effectDistance.y;
    return {x, y};
  }

  static void Fields(FieldList<Outline>& f) { DeclareFields(f); }
};

}  // namespace Platform
