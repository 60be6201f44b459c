#pragma once

#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

// What draws something for a scene object. Drawn while enabled and active in the hierarchy, by
// every camera whose culling mask holds the object's layer.
class Renderer : public Behaviour {
 public:
  // The materials, one per pass over the mesh (a mesh has one surface; each further material draws
  // it again). Assigning a new array is how a hit flash swaps the first one.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
  std::vector<std::shared_ptr<Material>> materials() const { return _materials; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownsFirst = false;
  }
  std::shared_ptr<Material> sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The first material as this renderer's own copy, made on first use, so changing it (a cone's
  // colour) leaves other renderers of the same template alone.
  Material& material();

  template <class T>
  static void RendererFields(FieldList<T>& f) {
    f("materials", &T::_materials);
  }

 protected:
  std::vector<std::shared_ptr<Material>> _materials;

 private:
  bool _ownsFirst = false;
};

}  // namespace Platform
