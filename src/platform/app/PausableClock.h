#pragma once

#include <chrono>

#include "platform/time/Clock.h"

namespace Platform {

// The steady clock without the time the window spent minimised or hidden: the game neither sees a
// long frame when it comes back nor counts the pause as play.
class PausableClock final : public RealTimeSource {
 public:
  PausableClock() : _start(std::chrono::steady_clock::now()) {}
  double Now() override { return _paused ? _pausedAt : Raw() - _pausedTotal; }
  void Pause() {
    if (_paused) return;
    _pausedAt = Now();
    _paused = true;
  }
  void Resume() {
    if (!_paused) return;
    _pausedTotal = Raw() - _pausedAt;
    _paused = false;
  }
  bool paused() const { return _paused; }

 private:
  double Raw() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }

  std::chrono::steady_clock::time_point _start;
  bool _paused = false;
  double _pausedAt = 0;
  double _pausedTotal = 0;
};

}  // namespace Platform
