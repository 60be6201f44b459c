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
    MaterialsChanged();
  }
  std::shared_ptr<Material> sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The first material as this renderer's own copy, made on first use, so changing it (a cone's
  // colour) leaves other renderers of the same template alone.
  Material& material();
  // Moves whenever the array changes through the calls above (its entries, not what they point
  // at): the renderer keeps what it sorted out of the array until then. No other renderer's array
  // ever carries the same number.
  uint64_t materialsVersion() const { return _materialsVersion; }

  template <class T>
  static void RendererFields(FieldList<T>& f) {
    f("materials", &T::_materials);
  }

 protected:
  std::vector<std::shared_ptr<Material>> _materials;

 private:
  void MaterialsChanged();
  static inline uint64_t sMaterialsVersion = 0;
  bool _ownsFirst = false;
  uint64_t _materialsVersion = 0;
};

}  // namespace Platform
