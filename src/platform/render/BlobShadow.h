#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

// A soft round shadow on the floor under its object: a dark disc of `radius` at the object's
// feet (its position lifted by `height` above the floor plane through its position's y), faded
// by `opacity`. Units carry one; it follows them and needs no light.
class BlobShadow final : public Behaviour {
 public:
  float radius = 0.5f;
  float opacity = 0.35f;
  float height = 0.02f;

  static void Fields(FieldList<BlobShadow>& f) {
    f("radius", &BlobShadow::radius)("opacity", &BlobShadow::opacity)("height", &BlobShadow::height);
  }
};

}  // namespace Platform
