#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {

// The pictures the game draws, made in code (nothing to load, nothing to lose), each made once per
// run and shared. Names, as scene files write them after "generated:":
// - "white": one opaque white texel (flat colours).
// - "transition": a dark field with a see-through circle in the middle; the opaque border reaches
//   the texture's edge and, clamped, extends beyond it, so a window larger than the texture stays
//   covered (the scene transition's iris).
// - "cone": the vision cone's gradient, laid out for the cone's planar projection (u across, v
//   from the apex at v = 0 to the rim at v = 1): bright at the apex, fading towards the rim.
// - "footprint": a soft shoe-print, pointing up the texture (+v).
// - "cash": a green banknote icon.
// - "blob": a soft round shadow, dark in the middle and clear at the rim.
// - "particle": a soft round dot for particles.
// - "circle": an anti-aliased filled disc; "ring": an anti-aliased ring (the joystick's parts).
// - "rounded": a rounded rectangle, for panels and cards.
// - "grid": a light floor tile with a faint border, repeating.
class TextureLibrary {
 public:
  static std::shared_ptr<Texture> Get(const std::string& name);
  static bool Has(const std::string& name);
  static const std::vector<std::string>& Names();
};

}  // namespace Platform
