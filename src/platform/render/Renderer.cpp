/*
 * Replaces a renderer's first material or gives the renderer its own copy, numbering each change
 * from a counter shared by the renderers.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/Transform.h"

namespace Platform {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (_materials.empty())
    _materials.push_back(std::move(material));
  else
    _materials[0] = std::move(material);
  // The new entry may be shared, so the next material() call must copy it again before handing it
  // out.
  _ownsFirst = false;
  MaterialsChanged();
}

void Renderer::MaterialsChanged() {
  _materialsVersion = ++sMaterialsVersion;
  if (attached()) transform().NoteChanged();
}

Material& Renderer::material() {
  if (_materials.empty()) {
    _materials.push_back(std::make_shared<Material>());
    _ownsFirst = true;
    MaterialsChanged();
  } else if (!_ownsFirst || !_materials[0]) {
    _materials[0] = _materials[0] ? std::make_shared<Material>(*_materials[0]) : std::make_shared<Material>();
    _ownsFirst = true;
    MaterialsChanged();
  }
  return *_materials[0];
}

}  // namespace Platform
