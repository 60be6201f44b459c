#pragma once

#include <memory>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "platform/scene/Behaviour.h"

namespace Game {

// The composition root, on the start object of the game scene together with GameView. On its
// first frame it builds the game's object graph and starts the game's state machine; from then on
// it drives the timer from the frame and late hooks.
class GameStartBehaviour : public Platform::Behaviour {
 public:
  // The root context, once start-up has finished.
  Injection::Context* Context() const { return _context.get(); }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Core::Timer> _timer;
  // Owns the game-wide objects for the whole run.
  std::shared_ptr<Injection::Context> _context;
};

}  // namespace Game
