#pragma once

namespace Game::Core {

// One phase of a state machine. A manager keeps one instance per state type and reuses it, so a
// state's own fields survive from one stay to the next unless it resets them.
class State {
 public:
  virtual ~State() = default;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
};

}  // namespace Game::Core
