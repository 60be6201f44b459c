#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/content/FieldTraits.h"
#include "platform/scene/Component.h"

namespace Platform {

// One serialised field of a component type: the same entry loads it from JSON and copies it into
// a clone, so the two can never disagree.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, FieldContext&, const std::string&)> load;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

// Collects the fields a component type declares in its static `Fields(FieldList<T>&)`.
template <class T>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& fields) : _fields(fields) {}

  // Fields of base classes are declared the same way: `f("attackSpeed", &EnemyView::attackSpeed)`.
  template <class M, class C>
  FieldList& operator()(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component type or one of its bases");
    M T::*field = member;
    _fields.push_back(FieldInfo{
        name,
        [field](Component& component, const Json& json, FieldContext& context, const std::string& pointer) {
          return FieldTraits<M>::Load(json, static_cast<T&>(component).*field, context, pointer);
        },
        [field](const Component& from, Component& to, const CloneMap& map) {
          FieldTraits<M>::Copy(static_cast<const T&>(from).*field, static_cast<T&>(to).*field, map);
        }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& _fields;
};

class ComponentType {
 public:
  const std::string& name() const { return _name; }
  const std::vector<FieldInfo>& fields() const { return _fields; }
  const FieldInfo* FindField(const std::string& field) const;
  std::unique_ptr<Component> Create() const { return _create(); }
  // What is wrong with a loaded component's values taken together, or empty; types that declare
  // `std::string ContentFault() const` refuse such values at load, beside the per-field checks.
  std::string ContentFault(const Component& component) const { return _contentFault ? _contentFault(component) : ""; }

 private:
  friend class ComponentRegistry;
  std::string _name;
  std::function<std::unique_ptr<Component>()> _create;
  std::function<std::string(const Component&)> _contentFault;
  std::vector<FieldInfo> _fields;
};

// The component types that scene and prefab files may name. Each type is registered once, with
// the name files use and the fields it declares.
class ComponentRegistry {
 public:
  template <class T>
  const ComponentType& Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    QC_ASSERT(!FindByName(name), "ComponentRegistry::Register: a type of this name is already registered");
    auto type = std::make_unique<ComponentType>();
    type->_name = name;
    type->_create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(FieldList<T>& list) { T::Fields(list); }) {
      FieldList<T> list(type->_fields);
      T::Fields(list);
    }
    if constexpr (requires(const T& component) {
                    { component.ContentFault() } -> std::convertible_to<std::string>;
                  })
      type->_contentFault = [](const Component& component) { return static_cast<const T&>(component).ContentFault(); };
    const ComponentType& registered = *type;
    _byType[std::type_index(typeid(T))] = type.get();
    _byName[name] = type.get();
    _types.push_back(std::move(type));
    return registered;
  }

  const ComponentType* FindByName(const std::string& name) const;
  const ComponentType* Find(const std::type_info& type) const;
  template <class T>
  const ComponentType* Find() const {
    return Find(typeid(T));
  }

 private:
  std::vector<std::unique_ptr<ComponentType>> _types;
  std::unordered_map<std::type_index, const ComponentType*> _byType;
  std::unordered_map<std::string, const ComponentType*> _byName;
};

}  // namespace Platform
