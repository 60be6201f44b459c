#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/events/Delegate.h"
#include "platform/base/Assert.h"

namespace Game::Core {

// A multicast handler for the game's plain events (a unit killed, a model changed, a transition
// complete, a close button). Like a combined delegate it may hold one handler several times and
// calls them in subscription order; `-=` takes away the last subscription of a handler. A raise
// calls the handlers held when it starts: one added meanwhile waits for the next raise, and one
// removed before its turn is not called, since its object may already be gone. Holes left by
// removals are closed once the outermost raise is over. A failing handler ends the raise.
template <class... Args>
class Action {
 public:
  using HandlerType = HandlerOf<Args...>;

  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  Action& operator+=(const HandlerType& handler) {
    QC_ASSERT(static_cast<bool>(handler), "Action: the handler is empty");
    _handlers.push_back(handler);
    ++_count;
    return *this;
  }

  Action& operator-=(const HandlerType& handler) {
    if (!handler) return *this;
    auto at = std::find(_handlers.rbegin(), _handlers.rend(), handler);
    if (at == _handlers.rend()) return *this;
    *at = HandlerType();
    --_count;
    if (_raising == 0) Compact();
    return *this;
  }

  // Present when at least one handler is subscribed.
  explicit operator bool() const { return _count > 0; }
  int Count() const { return _count; }

  void Invoke(Args... args) {
    if (_count == 0) return;
    Raising raising(*this);
    const std::size_t n = _handlers.size();
    for (std::size_t i = 0; i < n; ++i) {
      HandlerType handler = _handlers[i];
      if (handler) handler(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  // Holes are closed only when no raise is walking the list, even when a handler fails.
  class Raising {
   public:
    explicit Raising(Action& action) : _action(action) { ++_action._raising; }
    ~Raising() {
      if (--_action._raising == 0 && static_cast<std::size_t>(_action._count) != _action._handlers.size())
        _action.Compact();
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;

   private:
    Action& _action;
  };

  void Compact() {
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const HandlerType& h) { return !h; }),
                    _handlers.end());
  }

  std::vector<HandlerType> _handlers;
  int _count = 0;
  int _raising = 0;
};

}  // namespace Game::Core
