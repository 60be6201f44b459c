#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "core/injection/Field.h"
#include "core/injection/Inject.h"
#include "core/injection/TypeName.h"
#include "platform/base/Log.h"

namespace Injection {

namespace Detail {
using FieldsFunction = const std::vector<Field>& (*)();
void AddType(std::type_index type, FieldsFunction fields);
FieldsFunction FindType(std::type_index type);
}  // namespace Detail

// The injectable fields of objects of concrete type T, listed once for the run.
template <class T>
const std::vector<Field>& FieldsOf() {
  static const std::vector<Field> fields = [] {
    Inject<T> inject;
    if constexpr (requires { T::template InjectFields<T>(inject); }) T::template InjectFields<T>(inject);
    for (const std::string& unfilled : inject.Unfilled())
      Platform::Log::Error("Injection: " + TypeName(typeid(T)) + "'s " + unfilled);
    return inject.Take();
  }();
  return fields;
}

// Makes T's fields known for objects that reach an injector through a base type (an object a
// context holds, a component found on a scene object). Objects handed over as their own type
// register themselves.
template <class T>
void Register() {
  static const bool registered = (Detail::AddType(typeid(T), &FieldsOf<T>), true);
  (void)registered;
}

}  // namespace Injection
