#pragma once

namespace Injection {
class Context;
}

namespace Game {

// Installs the game-wide services into the root context.
class GameExtension {
 public:
  // A GameManager, a GameStateManager and an Injector bound to `context`, in one install.
  void Extend(Injection::Context& context);
};

}  // namespace Game
