#pragma once

#include <stdexcept>
#include <string>

namespace Injection {

// A wiring error: a context was asked for a type that is not installed in it.
class NotFoundError : public std::runtime_error {
 public:
  explicit NotFoundError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Injection
