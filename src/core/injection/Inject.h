#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/injection/Field.h"
#include "core/injection/TypeName.h"
#include "platform/scene/Ref.h"

namespace Injection {

namespace Detail {
// The kinds of field an injector can fill, and the type each is looked up by.
template <class M>
struct FieldKind {
  static constexpr bool kSupported = false;
};
template <class T>
struct FieldKind<T*> {
  static constexpr bool kSupported = true;
  using Target = std::remove_const_t<T>;
  static void Assign(T*& field, void* value, const std::shared_ptr<void>&) { field = static_cast<T*>(value); }
};
template <class T>
struct FieldKind<Platform::Ref<T>> {
  static constexpr bool kSupported = true;
  using Target = T;
  static void Assign(Platform::Ref<T>& field, void* value, const std::shared_ptr<void>&) {
    field = Platform::Ref<T>(static_cast<T*>(value));
  }
};
template <class T>
struct FieldKind<std::shared_ptr<T>> {
  static constexpr bool kSupported = true;
  using Target = std::remove_const_t<T>;
  static void Assign(std::shared_ptr<T>& field, void* value, const std::shared_ptr<void>& owner) {
    if (!owner)
      throw std::logic_error("Injection: the " + TypeName(typeid(Target)) +
                             " in the context is not owned by it; a field that shares ownership needs an object "
                             "installed by std::shared_ptr");
    field = std::shared_ptr<T>(owner, static_cast<T*>(value));
  }
};
}  // namespace Detail

// The Inject mark. A class lists its marked fields once, with the access it declares them with:
//
//   template <class Self>
//   static void InjectFields(Injection::Inject<Self>& inject) {
//     Base::InjectFields(inject);  // when a base class has marked fields
//     inject.Private(&GameLoadState::_config).Private(&GameLoadState::_timer);
//   }
//
// For an object of concrete type Self the injector fills the fields Self declares that are not
// public, and the protected ones it inherits; a private field of a base class and a public field
// are never filled. A class without a list of its own uses its nearest base's. A marked field is a
// plain pointer, a Platform::Ref (scene components) or a std::shared_ptr, and is filled by the
// object installed under exactly its pointee's type.
template <class Self>
class Inject {
 public:
  template <class M, class C>
  Inject& Private(M C::*member) {
    return Mark(member, Access::Private);
  }
  template <class M, class C>
  Inject& Protected(M C::*member) {
    return Mark(member, Access::Protected);
  }
  template <class M, class C>
  Inject& Public(M C::*member) {
    return Mark(member, Access::Public);
  }

  // Marks the injector will never fill, each described for a wiring error: a public field, or a
  // base's private field listed for a derived class. Either is a null pointer waiting to be found
  // far from its cause, so the type's first injection reports them.
  const std::vector<std::string>& Unfilled() const { return _unfilled; }

  // The fields Self declares, in the order listed, then the inherited ones.
  std::vector<Field> Take() {
    std::stable_partition(_fields.begin(), _fields.end(), [](const Marked& field) { return field.own; });
    std::vector<Field> fields;
    fields.reserve(_fields.size());
    for (Marked& field : _fields) fields.push_back(std::move(field.field));
    return fields;
  }

 private:
  enum class Access { Private, Protected, Public };
  struct Marked {
    Field field;
    bool own;
  };

  template <class M, class C>
  Inject& Mark(M C::*member, Access access) {
    static_assert(std::is_base_of_v<C, Self>, "Inject: the field belongs to neither the class nor one of its bases");
    static_assert(Detail::FieldKind<M>::kSupported,
                  "Inject: a marked field is a plain pointer, a Platform::Ref or a std::shared_ptr");
    constexpr bool own = std::is_same_v<C, Self>;
    if (access == Access::Public || (!own && access == Access::Private)) {
      std::string field = "marked field #" + std::to_string(_fields.size() + _unfilled.size() + 1) + " (a " +
                          TypeName(typeid(M)) + ", declared by " + TypeName(typeid(C)) + ") is never filled: ";
      _unfilled.push_back(access == Access::Public
                              ? field + "it is public; make it private"
                              : field + "it is private to that base, which only a " + TypeName(typeid(C)) +
                                    " itself fills; make it protected");
      return *this;
    }
    M Self::*field = member;
    _fields.push_back(Marked{Field{std::type_index(typeid(typename Detail::FieldKind<M>::Target)),
                                   [field](void* self, void* value, const std::shared_ptr<void>& owner) {
                                     Detail::FieldKind<M>::Assign(static_cast<Self*>(self)->*field, value, owner);
                                   }},
                             own});
    return *this;
  }

  std::vector<Marked> _fields;
  std::vector<std::string> _unfilled;
};

}  // namespace Injection
