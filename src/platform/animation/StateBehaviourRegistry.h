#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/content/FieldTraits.h"
#include "platform/animation/StateBehaviour.h"

namespace Platform {

// One serialised field of a state behaviour type, read from a controller asset and copied into
// each animator's own instance by the same entry.
struct StateBehaviourField {
  std::string name;
  std::function<bool(StateBehaviour&, const Json&, FieldContext&, const std::string&)> load;
  std::function<void(const StateBehaviour&, StateBehaviour&)> copy;
};

// Collects the fields a state behaviour declares in its static `Fields(StateBehaviourFieldList<T>&)`,
// the way components declare theirs: `f("_time", &TimeNode::_time)`.
template <class T>
class StateBehaviourFieldList {
 public:
  explicit StateBehaviourFieldList(std::vector<StateBehaviourField>& fields) : _fields(fields) {}

  template <class M, class C>
  StateBehaviourFieldList& operator()(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the behaviour type or one of its bases");
    M T::*field = member;
    _fields.push_back(StateBehaviourField{
        name,
        [field](StateBehaviour& behaviour, const Json& json, FieldContext& context, const std::string& pointer) {
          return FieldTraits<M>::Load(json, static_cast<T&>(behaviour).*field, context, pointer);
        },
        [field](const StateBehaviour& from, StateBehaviour& to) {
          FieldTraits<M>::Copy(static_cast<const T&>(from).*field, static_cast<T&>(to).*field, CloneMap());
        }});
    return *this;
  }

 private:
  std::vector<StateBehaviourField>& _fields;
};

class StateBehaviourType {
 public:
  const std::string& name() const { return _name; }
  const std::vector<StateBehaviourField>& fields() const { return _fields; }
  const StateBehaviourField* FindField(const std::string& field) const;
  std::unique_ptr<StateBehaviour> Create() const;
  // A new instance with every serialised field of `prototype`.
  std::unique_ptr<StateBehaviour> Clone(const StateBehaviour& prototype) const;

 private:
  friend class StateBehaviourRegistry;
  std::string _name;
  std::function<std::unique_ptr<StateBehaviour>()> _create;
  std::vector<StateBehaviourField> _fields;
};

// The state behaviour types controller assets may name. Register every type before the first
// controller that uses it is loaded.
class StateBehaviourRegistry {
 public:
  template <class T>
  const StateBehaviourType& Register(const std::string& name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>, "only state behaviours can be registered");
    QC_ASSERT(!FindByName(name), "StateBehaviourRegistry::Register: a type of this name is already registered");
    auto type = std::make_unique<StateBehaviourType>();
    type->_name = name;
    type->_create = [] { return std::unique_ptr<StateBehaviour>(new T()); };
    if constexpr (requires(StateBehaviourFieldList<T>& list) { T::Fields(list); }) {
      StateBehaviourFieldList<T> list(type->_fields);
      T::Fields(list);
    }
    const StateBehaviourType& registered = *type;
    _byName[name] = type.get();
    _types.push_back(std::move(type));
    return registered;
  }

  const StateBehaviourType* FindByName(const std::string& name) const;
  // The registered names, for "expected one of" messages.
  std::string Names() const;

 private:
  std::vector<std::unique_ptr<StateBehaviourType>> _types;
  std::unordered_map<std::string, const StateBehaviourType*> _byName;
};

}  // namespace Platform
