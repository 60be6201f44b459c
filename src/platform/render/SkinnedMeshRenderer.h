#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Platform {

// A character's body: rigid parts on a rig. Each bone carries a mesh drawn at the bone's placement
// with one of the renderer's materials (`boneMaterials()[i]` indexes `materials`, 0 when absent),
// so the procedural motions pose the body by moving the bones, and swapping the first material
// (a hit flash) recolours every part that uses it. An optional `mesh` is drawn at the renderer's
// own object with the first material. The whole body is drawn or left out by the renderer's own
// layer (what the enemies' visibility switches).
//
// The parts are changed only through AddBone and SetBones, which move `bonesVersion()`: the
// renderer keeps what it resolved from them until then.
class SkinnedMeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;

  const std::vector<Ref<Transform>>& bones() const { return _bones; }
  const std::vector<std::shared_ptr<Mesh>>& boneMeshes() const { return _boneMeshes; }
  const std::vector<int>& boneMaterials() const { return _boneMaterials; }
  // Moves whenever the parts change.
  uint64_t bonesVersion() const { return _bonesVersion; }

  // Appends a part; returns its index.
  int AddBone(Transform& bone, std::shared_ptr<Mesh> boneMesh, int materialIndex = 0) {
    _bones.emplace_back(&bone);
    _boneMeshes.push_back(std::move(boneMesh));
    _boneMaterials.push_back(materialIndex);
    ++_bonesVersion;
    return static_cast<int>(_bones.size()) - 1;
  }
  // Replaces every part; the lists pair up by index (a bone without a mesh draws nothing).
  void SetBones(std::vector<Ref<Transform>> bones, std::vector<std::shared_ptr<Mesh>> boneMeshes,
                std::vector<int> boneMaterials) {
    _bones = std::move(bones);
    _boneMeshes = std::move(boneMeshes);
    _boneMaterials = std::move(boneMaterials);
    ++_bonesVersion;
  }

  static void Fields(FieldList<SkinnedMeshRenderer>& f) {
    RendererFields(f);
    f("mesh", &SkinnedMeshRenderer::mesh)("bones", &SkinnedMeshRenderer::_bones)(
        "boneMeshes", &SkinnedMeshRenderer::_boneMeshes)("boneMaterials", &SkinnedMeshRenderer::_boneMaterials);
  }

 private:
  std::vector<Ref<Transform>> _bones;
  std::vector<std::shared_ptr<Mesh>> _boneMeshes;
  std::vector<int> _boneMaterials;
  uint64_t _bonesVersion = 0;
};

}  // namespace Platform
