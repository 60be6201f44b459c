/*
 * Turns a type's mangled name into readable text, or returns it unchanged.
 */
#include "core/injection/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Injection {

std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates with malloc, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace Injection
