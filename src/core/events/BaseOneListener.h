#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Assert.h"

namespace Game::Core {

// An ordered list of handlers that tolerates changes while it is being invoked: a removal only
// empties the slot (the walk of Invoke never shifts under a running handler), additions land
// behind the part being walked, and the holes are closed after the walk. Enumerating it yields
// the slots in order, holes included (as empty handlers).
template <class T>
class BaseOneListener {
 public:
  BaseOneListener() = default;
  BaseOneListener(const BaseOneListener&) = delete;
  BaseOneListener& operator=(const BaseOneListener&) = delete;

  // A handler already held moves to the end of the calling order, unless it is the only one.
  void Add(const T& action) {
    QC_ASSERT(static_cast<bool>(action), "BaseOneListener::Add: the handler is empty");
    auto at = std::find(_list.begin(), _list.end(), action);
    if (at == _list.end()) {
      _list.push_back(action);
      ++_count;
      return;
    }
    if (_count == 1) return;
    *at = T();
    _list.push_back(action);
  }

  void Remove(const T& action) {
    if (!action) return;
    auto at = std::find(_list.begin(), _list.end(), action);
    if (at == _list.end()) return;
    *at = T();
    --_count;
  }

  // During an Invoke this ends the walk at once.
  void RemoveAll() {
    _list.clear();
    _count = 0;
  }

  bool Contains(const T& action) const {
    return action && std::find(_list.begin(), _list.end(), action) != _list.end();
  }

  int32_t Count() const { return _count; }

  auto begin() const { return _list.begin(); }
  auto end() const { return _list.end(); }

 protected:
  template <class... Args>
  void InvokeWith(Args&... args) {
    if (_count == 0) return;
    const std::size_t n = _list.size();
    // The length is read again before every step: a handler may have cleared the list.
    for (std::size_t i = 0; i < n && i < _list.size(); ++i) {
      // A copy: a handler that adds may reallocate the list under the one being called.
      T action = _list[i];
      if (action) action(args...);
    }
    // Reached only when no handler failed; a failed walk leaves its holes for the next one.
    if (static_cast<std::size_t>(_count) != _list.size())
      _list.erase(std::remove_if(_list.begin(), _list.end(), [](const T& action) { return !action; }), _list.end());
  }

 private:
  std::vector<T> _list;
  int32_t _count = 0;
};

}  // namespace Game::Core
