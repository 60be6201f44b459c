#pragma once

// How scene files write the renderer's shared assets:
// - a texture: "generated:NAME" (see TextureLibrary), or null for none;
// - a mesh: a primitive's name ("box", "sphere", "cylinder", "capsule", "cone", "quad", "plane"),
//   or null for none;
// - a material: {"name": "...", "color": [r, g, b, a], "texture": "generated:cone", "lit": true,
//   "transparent": false, "renderQueue": 0}, every key optional.
// A clone shares its template's textures, meshes and materials, as renderers of one prefab do.

#include <memory>
#include <string>

#include "platform/content/FieldTraits.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace Detail {
bool LoadTexture(const Json& json, std::shared_ptr<Texture>& out, FieldContext& context, const std::string& pointer);
bool LoadMesh(const Json& json, std::shared_ptr<Mesh>& out, FieldContext& context, const std::string& pointer);
bool LoadMaterial(const Json& json, std::shared_ptr<Material>& out, FieldContext& context,
                  const std::string& pointer);
}  // namespace Detail

template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static bool Load(const Json& json, std::shared_ptr<Texture>& out, FieldContext& context, const std::string& pointer) {
    return Detail::LoadTexture(json, out, context, pointer);
  }
  static void Copy(const std::shared_ptr<Texture>& from, std::shared_ptr<Texture>& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
  static bool Load(const Json& json, std::shared_ptr<Mesh>& out, FieldContext& context, const std::string& pointer) {
    return Detail::LoadMesh(json, out, context, pointer);
  }
  static void Copy(const std::shared_ptr<Mesh>& from, std::shared_ptr<Mesh>& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static bool Load(const Json& json, std::shared_ptr<Material>& out, FieldContext& context,
                   const std::string& pointer) {
    return Detail::LoadMaterial(json, out, context, pointer);
  }
  static void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to, const CloneMap&) {
    to = from;
  }
};

}  // namespace Platform
