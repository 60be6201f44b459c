#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routines/Coroutine.h"

namespace Platform {

enum class RoutineWait { None, Seconds, SecondsRealtime, FixedStep, NextFrame };

// A resumable routine: a coroutine that returns Routine and awaits the waits below. Start it with
// Behaviour::StartRoutine; it runs until its first wait inside that call.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0;        // game or real time, by `wait`
    uint64_t wakeAfter = 0;   // frame or fixed-step count, by `wait`

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    Coro::suspend_always initial_suspend() noexcept { return {}; }
    Coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // A routine that throws is a programming error, as it is for any frame hook.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = Coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  Handle Release() { return std::exchange(_handle, {}); }

 private:
  Handle _handle;
};

namespace Detail {
// Resolved against the current engine's clocks when the routine suspends.
void ArmWait(Routine::promise_type& promise, RoutineWait wait, double seconds);

struct RoutineAwaiter {
  RoutineWait wait;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { ArmWait(handle.promise(), wait, seconds); }
  void await_resume() const noexcept {}
};
}  // namespace Detail

// Waits `seconds` of game time (scaled by Time::timeScale).
inline Detail::RoutineAwaiter WaitForSeconds(float seconds) {
  return {RoutineWait::Seconds, seconds};
}
// Waits `seconds` of real time, whatever the time scale.
inline Detail::RoutineAwaiter WaitForSecondsRealtime(float seconds) {
  return {RoutineWait::SecondsRealtime, seconds};
}
// Resumes after the next fixed (physics) step.
inline Detail::RoutineAwaiter WaitForFixedStep() { return {RoutineWait::FixedStep, 0}; }
// Resumes in the next frame, after the frame hooks.
inline Detail::RoutineAwaiter NextFrame() { return {RoutineWait::NextFrame, 0}; }

}  // namespace Platform
