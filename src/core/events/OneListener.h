#pragma once

#include "core/events/BaseOneListener.h"
#include "core/events/Delegate.h"

namespace Game::Core {

// A listener list of handlers taking Args (none to four). `OneListener<>` is the list without
// arguments that the timer's events use.
template <class... Args>
class OneListener : public BaseOneListener<HandlerOf<Args...>> {
  static_assert(sizeof...(Args) <= 4, "OneListener takes at most four arguments");

 public:
  using HandlerType = HandlerOf<Args...>;

  // Calls the handlers held when the walk starts, in order. Handlers added meanwhile wait for the
  // next Invoke; handlers removed before their turn are skipped. A failing handler ends the walk.
  void Invoke(Args... args) { this->InvokeWith(args...); }
};

}  // namespace Game::Core
