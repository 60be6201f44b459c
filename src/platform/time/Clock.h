#pragma once

#include <chrono>

namespace Platform {

// The engine's source of real time. Desktop and web builds read the steady clock; tests and
// headless tools step a simulated clock, which makes every frame length exactly repeatable.
class RealTimeSource {
 public:
  virtual ~RealTimeSource() = default;
  // Seconds since an arbitrary start; never decreases.
  virtual double Now() = 0;
};

class SteadyClock final : public RealTimeSource {
 public:
  SteadyClock() : _start(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
  }

 private:
  std::chrono::steady_clock::time_point _start;
};

class SimulatedClock final : public RealTimeSource {
 public:
  double Now() override { return _now; }
  void Advance(double seconds) {
    if (seconds > 0) _now += seconds;
  }

 private:
  double _now = 0;
};

}  // namespace Platform
