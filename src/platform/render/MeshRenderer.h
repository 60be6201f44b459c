#pragma once

#include "platform/render/Renderer.h"

namespace Platform {

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer final : public Renderer {
 public:
  static void Fields(FieldList<MeshRenderer>& f) { RendererFields(f); }
};

}  // namespace Platform
