#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Delegate.h"

namespace Game::Core::Testing {

// A subscriber that writes its name to a shared journal when called and may act once.
class HandlerProbe {
 public:
  HandlerProbe(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(&journal) {}

  void Handle() {
    _journal->push_back(_name);
    if (_failures > 0) {
      --_failures;
      throw std::runtime_error(_name + " failed");
    }
    if (_once) std::exchange(_once, nullptr)();
  }
  void HandleValue(int value) {
    _journal->push_back(_name + std::to_string(value));
    if (_once) std::exchange(_once, nullptr)();
  }

  Handler handler() { return Handler::Of<&HandlerProbe::Handle>(this); }
  HandlerOf<int> valueHandler() { return HandlerOf<int>::Of<&HandlerProbe::HandleValue>(this); }

  // What the next call does after journaling.
  void Once(std::function<void()> action) { _once = std::move(action); }
  // The next `count` calls fail after journaling.
  void FailNext(int count) { _failures = count; }

 private:
  std::string _name;
  std::vector<std::string>* _journal;
  std::function<void()> _once;
  int _failures = 0;
};

}  // namespace Game::Core::Testing
