#pragma once

#include <functional>

#include "platform/runner/HeadlessRunner.h"
#include "platform/time/Time.h"

namespace TestSupport {

// Steps frames until `done` holds (asked before every frame); false once more than `seconds` of
// game time have passed without it. `eachFrame`, when given, runs after every frame stepped.
inline bool StepUntil(Platform::HeadlessRunner& runner, const std::function<bool()>& done, float seconds,
                      const std::function<void()>& eachFrame = {}) {
  const float until = Platform::Time::time() + seconds;
  while (!done()) {
    if (Platform::Time::time() > until) return false;
    runner.Step();
    if (eachFrame) eachFrame();
  }
  return true;
}

// Steps frames until at least `seconds` of game time have passed, whatever the time scale.
inline void StepGameSeconds(Platform::HeadlessRunner& runner, float seconds) {
  const float until = Platform::Time::time() + seconds;
  while (Platform::Time::time() < until) runner.Step();
}

}  // namespace TestSupport
