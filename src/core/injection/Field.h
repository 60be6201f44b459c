#pragma once

#include <functional>
#include <memory>
#include <typeindex>

namespace Injection {

// One injectable field of a concrete type: the type it is filled by, and how to store an object of
// that type into the field of an object.
struct Field {
  std::type_index type;
  // (the object being filled, the value as its concrete type, the value's owner or nullptr)
  std::function<void(void* self, void* value, const std::shared_ptr<void>& owner)> assign;
};

}  // namespace Injection
