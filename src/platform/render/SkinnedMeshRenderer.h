#pragma once

#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Platform {

// A character's body: rigid parts on a rig. Each bone carries a mesh drawn at the bone's placement
// with one of the renderer's materials (`boneMaterials[i]` indexes `materials`, 0 when absent),
// so the procedural motions pose the body by moving the bones, and swapping the first material
// (a hit flash) recolours every part that uses it. An optional `mesh` is drawn at the renderer's
// own object with the first material. The whole body is drawn or left out by the renderer's own
// layer (what the enemies' visibility switches).
class SkinnedMeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<Ref<Transform>> bones;
  std::vector<std::shared_ptr<Mesh>> boneMeshes;
  std::vector<int> boneMaterials;

  // Appends a part; returns its index.
  int AddBone(Transform& bone, std::shared_ptr<Mesh> boneMesh, int materialIndex = 0) {
    bones.emplace_back(&bone);
    boneMeshes.push_back(std::move(boneMesh));
    boneMaterials.push_back(materialIndex);
    return static_cast<int>(bones.size()) - 1;
  }

  static void Fields(FieldList<SkinnedMeshRenderer>& f) {
    RendererFields(f);
    f("mesh", &SkinnedMeshRenderer::mesh)("bones", &SkinnedMeshRenderer::bones)(
        "boneMeshes", &SkinnedMeshRenderer::boneMeshes)("boneMaterials", &SkinnedMeshRenderer::boneMaterials);
  }
};

}  // namespace Platform
