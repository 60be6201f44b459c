/*
 * Holds the untyped halves of two field readers: fixed-length float arrays and reference strings.
 * Both report a fault through the context, with a JSON pointer to the offending place, and the
 * templates in the header turn a good result into the field's own type. A reference is settled in
 * three steps: find the object, choose the object itself or a component on it, then check that
 * choice against the field's type.
 */
#include "platform/content/FieldTraits.h"

namespace Platform::Detail {

// Elements are written as they are read, so a failure midway leaves the earlier ones in `out`.
// Callers pass a scratch array and assign the field only on success.
bool LoadFloats(const Json& json, float* out, std::size_t count, FieldContext& context, const std::string& pointer,
                const char* expected) {
  if (!json.is_array() || json.size() != count) {
    context.Fail(pointer, std::string(expected) + ", found " + JsonKind(json));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!json[i].is_number()) {
      context.Fail(JsonPath(pointer, i), std::string("expected a number, found ") + JsonKind(json[i]));
      return false;
    }
    // Checked as a double before narrowing: 1e39 is a valid JSON number but too large for a float.
    if (!FitsFloat(json[i])) {
      context.Fail(JsonPath(pointer, i), "expected a number within float range, found " + json[i].dump());
      return false;
    }
    out[i] = json[i].get<float>();
  }
  return true;
}

Object* ResolveReference(const Json& json, FieldContext& context, const std::string& pointer,
                         Object* (*pick)(SceneObject&), bool (*accepts)(Object&), bool& ok) {
  // `ok` tells the null results apart: JSON null is a valid empty reference, while the other null
  // returns come with a reported failure.
  ok = false;
  if (json.is_null()) {
    ok = true;
    return nullptr;
  }
  if (!json.is_string()) {
    context.Fail(pointer, std::string("expected a reference (\"@path\" or \"asset:file\"), found ") + JsonKind(json));
    return nullptr;
  }
  const std::string text = json.get<std::string>();
  SceneObject* object = nullptr;
  std::string typeName;
  if (text.rfind("asset:", 0) == 0) {
    std::string error;
    object = context.ResolveAsset(text.substr(6), error);
    if (!object) {
      context.Fail(pointer, "the asset \"" + text + "\" cannot be loaded: " + error);
      return nullptr;
    }
  } else if (text.rfind('@', 0) == 0) {
    std::string path = text.substr(1);
    // The last colon splits off the type: "Guard/Cone:Light" gives the path "Guard/Cone" and the
    // type "Light".
    std::size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
      typeName = path.substr(colon + 1);
      path = path.substr(0, colon);
    }
    object = context.ResolveObject(path);
    if (!object) {
      context.Fail(pointer, "the reference \"" + text + "\" names no object of this file");
      return nullptr;
    }
  } else {
    context.Fail(pointer, "expected a reference (\"@path\" or \"asset:file\"), found \"" + text + "\"");
    return nullptr;
  }

  Object* target = nullptr;
  if (!typeName.empty()) {
    Component* component = context.FindComponent(*object, typeName);
    if (!component) {
      context.Fail(pointer, "the object of \"" + text + "\" has no " + typeName);
      return nullptr;
    }
    target = component;
  } else {
    target = pick(*object);
    if (!target) {
      context.Fail(pointer, "the object of \"" + text + "\" has no component of this field's type");
      return nullptr;
    }
  }
  // A component found by its type name need not suit the field, and the caller's static_cast
  // relies on this check.
  if (!accepts(*target)) {
    context.Fail(pointer, "\"" + text + "\" is not of this field's type");
    return nullptr;
  }
  ok = true;
  return target;
}

}  // namespace Platform::Detail
