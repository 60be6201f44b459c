/*
 * Turns JSON values into the textures, meshes and materials that component fields point to. Each
 * loader returns true with `out` set, null included, or reports one message at the value's JSON
 * path and returns false with `out` untouched. LoadMaterial hands its members to the field
 * loaders, including LoadTexture, with the path extended by the key, so an error names the exact
 * member.
 */
#include "platform/render/RenderFieldTraits.h"

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/TextureLibrary.h"

namespace Platform::Detail {

namespace {
// A string shown in quotes, anything else by its kind.
std::string Found(const Json& json) {
  if (!json.is_string()) return JsonKind(json);
  std::string text = "\"";
  text += json.get<std::string>();
  text += "\"";
  return text;
}
}  // namespace

bool LoadTexture(const Json& json, std::shared_ptr<Texture>& out, FieldContext& context, const std::string& pointer) {
  if (json.is_null()) {
    out = nullptr;
    return true;
  }
  const std::string prefix = "generated:";
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    // `rfind` from position 0 can match only at the start. "generated:cone" leaves "cone", and Has
    // is asked first so that an unknown name falls through to the message listing the valid ones.
    if (text.rfind(prefix, 0) == 0 && TextureLibrary::Has(text.substr(prefix.size()))) {
      out = TextureLibrary::Get(text.substr(prefix.size()));
      return true;
    }
  }
  std::string what = "expected a texture \"generated:NAME\" (NAME one of ";
  bool first = true;
  for (const std::string& name : TextureLibrary::Names()) {
    if (!first) what += ", ";
    what += name;
    first = false;
  }
  what += ") or null, found ";
  what += Found(json);
  context.Fail(pointer, what);
  return false;
}

bool LoadMesh(const Json& json, std::shared_ptr<Mesh>& out, FieldContext& context, const std::string& pointer) {
  if (json.is_null()) {
    out = nullptr;
    return true;
  }
  PrimitiveType type;
  if (json.is_string() && PrimitiveMesh::FromName(json.get<std::string>(), type)) {
    // Two fields that both say "box" get the same mesh object, so a change made through one would
    // show in the other.
    out = PrimitiveMesh::Shared(type);
    return true;
  }
  std::string what =
      "expected a primitive mesh (\"box\", \"sphere\", \"cylinder\", \"capsule\", \"cone\", \"quad\" or "
      "\"plane\") or null, found ";
  what += Found(json);
  context.Fail(pointer, what);
  return false;
}

bool LoadMaterial(const Json& json, std::shared_ptr<Material>& out, FieldContext& context,
                  const std::string& pointer) {
  if (json.is_null()) {
    out = nullptr;
    return true;
  }
  if (!json.is_object()) {
    context.Fail(pointer, std::string("expected a material object, found ") + JsonKind(json));
    return false;
  }
  // Filled apart from `out`, so a bad key halfway through leaves the field's earlier material in
  // place.
  auto material = std::make_shared<Material>();
  for (const auto& [key, value] : json.items()) {
    const std::string at = JsonPath(pointer, key);
    bool ok = true;
    if (key == "name")
      ok = FieldTraits<std::string>::Load(value, material->name, context, at);
    else if (key == "color")
      ok = FieldTraits<Color>::Load(value, material->color, context, at);
    else if (key == "texture")
      ok = LoadTexture(value, material->texture, context, at);
    else if (key == "lit")
      ok = FieldTraits<bool>::Load(value, material->lit, context, at);
    else if (key == "transparent")
      ok = FieldTraits<bool>::Load(value, material->transparent, context, at);
    else if (key == "renderQueue")
      ok = FieldTraits<int>::Load(value, material->renderQueue, context, at);
    else {
      context.Fail(at, "unknown material key (expected name, color, texture, lit, transparent or renderQueue)");
      ok = false;
    }
    // Loading ends at the first bad member, after its message has been reported.
    if (!ok) return false;
  }
  out = std::move(material);
  return true;
}

}  // namespace Platform::Detail
