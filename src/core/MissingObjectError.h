#pragma once

#include <stdexcept>
#include <string>

namespace Game::Core {

// An operation was handed nothing where it needs an object: a programming error that the design
// lets pass to the caller.
class MissingObjectError : public std::logic_error {
 public:
  explicit MissingObjectError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Game::Core
