#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/injection/Context.h"
#include "core/injection/Field.h"
#include "core/injection/TypeTable.h"

namespace Injection {

// Fills the marked fields of objects (see Inject) from the context it is bound to. Injection
// copies references once: what is installed later does not reach objects injected before.
class Injector {
 public:
  // The injector does not own its context.
  explicit Injector(Context& context) : _context(&context) {}
  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;

  // Fills an object given by reference, by pointer or by std::shared_ptr. Nothing happens for a
  // null object. A field whose type is not installed fails with the context's NotFoundError; the
  // fields filled before it stay filled.
  template <class Object>
  void Inject(Object&& value) {
    using D = std::remove_cvref_t<Object>;
    if constexpr (std::is_null_pointer_v<D>) {
      return;
    } else if constexpr (Detail::IsSharedPtr<D>::value) {
      InjectPointer(value.get());
    } else if constexpr (std::is_pointer_v<D>) {
      InjectPointer(value);
    } else {
      InjectPointer(&value);
    }
  }

  // An object known only by its concrete type and address; the type must have been registered.
  void Inject(std::type_index concreteType, void* object);

  Context& context() const { return *_context; }

 private:
  template <class T>
  void InjectPointer(T* value) {
    static_assert(!std::is_const_v<T>, "Injector::Inject fills fields, so it needs a non-const object");
    if (!value) return;
    Register<T>();
    std::type_index concrete = typeid(T);
    if constexpr (std::is_polymorphic_v<T>) {
      concrete = typeid(*value);
      if (concrete != std::type_index(typeid(T))) {
        Inject(concrete, dynamic_cast<void*>(value));
        return;
      }
    }
    Fill(FieldsOf<T>(), concrete, value);
  }

  void Fill(const std::vector<Field>& fields, std::type_index concreteType, void* object);

  Context* _context;
};

}  // namespace Injection
