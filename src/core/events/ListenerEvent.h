#pragma once

#include "core/events/OneListener.h"

namespace Game::Core {

// The public face of a listener list: others subscribe and unsubscribe, only the owner invokes.
template <class... Args>
class ListenerEvent {
 public:
  explicit ListenerEvent(OneListener<Args...>& list) : _list(&list) {}
  ListenerEvent(const ListenerEvent&) = delete;
  ListenerEvent& operator=(const ListenerEvent&) = delete;

  ListenerEvent& operator+=(const HandlerOf<Args...>& handler) {
    _list->Add(handler);
    return *this;
  }
  ListenerEvent& operator-=(const HandlerOf<Args...>& handler) {
    _list->Remove(handler);
    return *this;
  }

 private:
  OneListener<Args...>* _list;
};

}  // namespace Game::Core
