#pragma once

#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Platform {

// Holds the mesh that the MeshRenderer of the same object draws.
class MeshFilter final : public Component {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    if (attached()) transform().NoteChanged();
  }

  static void Fields(FieldList<MeshFilter>& f) { f("mesh", &MeshFilter::_mesh); }

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace Platform
