#pragma once

#include <exception>

namespace Game {

// The game's log. Info lines are dropped, so callers may pass whatever describes the moment
// without building a text; errors go to the engine's error log.
class Log {
 public:
  template <class... Parts>
  static void Info(const Parts&...) {}

  static void Exception(const std::exception& exception);
};

}  // namespace Game
