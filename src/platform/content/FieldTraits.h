#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/content/JsonFile.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class ComponentType;

// What a field needs to turn JSON into a value: where it is (for errors) and how references
// resolve in the file being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object whose component is being filled.
  virtual SceneObject& self() = 0;
  // "@path" without the '@' (and without any ":Type"), or nullptr.
  virtual SceneObject* ResolveObject(const std::string& path) = 0;
  // "asset:file" without the prefix: the prefab template's root, or nullptr with `failure` set.
  virtual SceneObject* ResolveAsset(const std::string& prefab, std::string& failure) = 0;
  // A component of `object` registered under `typeName`, or nullptr.
  virtual Component* FindComponent(SceneObject& object, const std::string& typeName) = 0;

  void Fail(const std::string& pointer, const std::string& what) {
    if (error.empty()) error = ContentError(file, pointer, what);
  }

  std::string file;
  std::string error;
};

// Maps the objects and components of a cloned hierarchy to their clones.
class CloneMap {
 public:
  void Add(const Object& original, Object& clone) { _map[&original] = &clone; }
  // The clone of `original`, or `original` itself when it lies outside the cloned hierarchy.
  Object* Map(Object* original) const {
    auto at = _map.find(original);
    return at == _map.end() ? original : at->second;
  }

 private:
  std::unordered_map<const Object*, Object*> _map;
};

namespace Detail {
// Whether a JSON integer lies in [low, high] (compared without wrapping either way).
inline bool FitsInteger(const Json& json, int64_t low, uint64_t high) {
  if (json.is_number_unsigned()) return json.get<uint64_t>() <= high;
  const int64_t value = json.get<int64_t>();
  return value >= low && (value < 0 || static_cast<uint64_t>(value) <= high);
}
// Whether a JSON number is finite and within float range (what a float field can hold).
inline bool FitsFloat(const Json& json) {
  const double value = json.get<double>();
  return value >= -static_cast<double>(std::numeric_limits<float>::max()) &&
         value <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace Detail

// How a field type is read from JSON and copied into a clone. Specialise it for new field types.
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool Load(const Json& json, bool& out, FieldContext& context, const std::string& pointer) {
    if (!json.is_boolean()) return context.Fail(pointer, std::string("expected a boolean, found ") + JsonKind(json)), false;
    out = json.get<bool>();
    return true;
  }
  static void Copy(const bool& from, bool& to, const CloneMap&) { to = from; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Load(const Json& json, T& out, FieldContext& context, const std::string& pointer) {
    if (!json.is_number()) return context.Fail(pointer, std::string("expected a number, found ") + JsonKind(json)), false;
    if constexpr (std::is_integral_v<T>) {
      if (!json.is_number_integer()) return context.Fail(pointer, "expected a whole number"), false;
      if (!Detail::FitsInteger(json, static_cast<int64_t>(std::numeric_limits<T>::min()),
                               static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return context.Fail(pointer, "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                                         " to " + std::to_string(std::numeric_limits<T>::max()) + ", found " + json.dump()),
               false;
    } else {
      if (!Detail::FitsFloat(json)) return context.Fail(pointer, "expected a number within float range, found " + json.dump()), false;
    }
    out = json.get<T>();
    return true;
  }
  static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

// Enumerations are stored as their numbers.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Load(const Json& json, T& out, FieldContext& context, const std::string& pointer) {
    using Number = std::underlying_type_t<T>;
    if (!json.is_number_integer() || !Detail::FitsInteger(json, static_cast<int64_t>(std::numeric_limits<Number>::min()),
                                                          static_cast<uint64_t>(std::numeric_limits<Number>::max())))
      return context.Fail(pointer, "expected a whole number (an enumeration value)"), false;
    out = static_cast<T>(json.get<Number>());
    return true;
  }
  static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
  static bool Load(const Json& json, std::string& out, FieldContext& context, const std::string& pointer) {
    if (!json.is_string()) return context.Fail(pointer, std::string("expected a string, found ") + JsonKind(json)), false;
    out = json.get<std::string>();
    return true;
  }
  static void Copy(const std::string& from, std::string& to, const CloneMap&) { to = from; }
};

namespace Detail {
// Reads a fixed-length array of numbers.
bool LoadFloats(const Json& json, float* out, std::size_t count, FieldContext& context, const std::string& pointer,
                const char* expected);
}  // namespace Detail

template <>
struct FieldTraits<Vector2> {
  static bool Load(const Json& json, Vector2& out, FieldContext& context, const std::string& pointer) {
    float values[2];
    if (!Detail::LoadFloats(json, values, 2, context, pointer, "expected [x, y]")) return false;
    out = {values[0], values[1]};
    return true;
  }
  static void Copy(const Vector2& from, Vector2& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<Vector3> {
  static bool Load(const Json& json, Vector3& out, FieldContext& context, const std::string& pointer) {
    float values[3];
    if (!Detail::LoadFloats(json, values, 3, context, pointer, "expected [x, y, z]")) return false;
    out = {values[0], values[1], values[2]};
    return true;
  }
  static void Copy(const Vector3& from, Vector3& to, const CloneMap&) { to = from; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
  static bool Load(const Json& json, Quaternion& out, FieldContext& context, const std::string& pointer) {
    float values[3];
    if (!Detail::LoadFloats(json, values, 3, context, pointer, "expected Euler angles [x, y, z]")) return false;
    out = Quaternion::Euler(values[0], values[1], values[2]);
    return true;
  }
  static void Copy(const Quaternion& from, Quaternion& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<Color> {
  static bool Load(const Json& json, Color& out, FieldContext& context, const std::string& pointer) {
    float values[4] = {0, 0, 0, 1};
    if (json.is_array() && json.size() == 3) {
      if (!Detail::LoadFloats(json, values, 3, context, pointer, "expected [r, g, b, a]")) return false;
    } else if (!Detail::LoadFloats(json, values, 4, context, pointer, "expected [r, g, b, a]")) {
      return false;
    }
    out = Color(values[0], values[1], values[2], values[3]);
    return true;
  }
  static void Copy(const Color& from, Color& to, const CloneMap&) { to = from; }
};

namespace Detail {
// Finds the target of a reference string for a field of type Ref<T>; the untyped part.
Object* ResolveReference(const Json& json, FieldContext& context, const std::string& pointer,
                         Object* (*pick)(SceneObject&), bool (*accepts)(Object&), bool& ok);
}  // namespace Detail

// "@path/to/object", "@path:Type", "@." (the object itself) or "asset:prefabs/x.json"; null for none.
template <class T>
struct FieldTraits<Ref<T>> {
  static bool Load(const Json& json, Ref<T>& out, FieldContext& context, const std::string& pointer) {
    bool ok = true;
    Object* target = Detail::ResolveReference(json, context, pointer, &Pick, &Accepts, ok);
    if (ok) out = Ref<T>(static_cast<T*>(target));
    return ok;
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
    Object* mapped = map.Map(static_cast<Object*>(from.Get()));
    to = Ref<T>(static_cast<T*>(mapped));
  }

 private:
  static Object* Pick(SceneObject& object) {
    if constexpr (std::is_same_v<T, SceneObject>)
      return &object;
    else if constexpr (std::is_same_v<T, Transform>)
      return &object.transform();
    else
      return object.GetComponent<T>();
  }
  static bool Accepts(Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool Load(const Json& json, std::vector<T>& out, FieldContext& context, const std::string& pointer) {
    if (!json.is_array()) return context.Fail(pointer, std::string("expected an array, found ") + JsonKind(json)), false;
    std::vector<T> values(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
      if (!FieldTraits<T>::Load(json[i], values[i], context, JsonPath(pointer, i))) return false;
    out = std::move(values);
    return true;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], map);
  }
};

}  // namespace Platform
