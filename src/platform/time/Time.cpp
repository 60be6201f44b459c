/*
 * Answers the static Time and Random calls from the current engine. The engine is looked up again
 * on every call and nothing is cached here, so the results follow whichever engine is current.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace Platform {

namespace {
// A reference into the engine's own state: SetTimeScale writes through it.
TimeState& Clocks() { return Engine::Current().time(); }
}  // namespace

// The running total is a double and is narrowed only when read, so rounding to float does not
// build up in the clock itself.
float Time::time() { return static_cast<float>(Clocks().time); }
// Inside a fixed step the frame length is the step, as physics-driven code expects.
float Time::deltaTime() {
  return Clocks().inFixedStep ? static_cast<float>(Engine::kFixedStepSeconds) : Clocks().deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(Clocks().unscaledTime); }
float Time::unscaledDeltaTime() { return Clocks().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Clocks().realtimeSinceStartup); }
float Time::timeScale() { return Clocks().timeScale; }
// Negative values become 0. The argument order matters: with 0 first, a NaN also gives 0.
void Time::SetTimeScale(float value) { Clocks().timeScale = std::max(0.0f, value); }
int Time::frameCount() { return Clocks().frameCount; }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::kFixedStepSeconds); }
float Time::fixedTime() { return static_cast<float>(Clocks().fixedTime); }
int32_t Time::TickCount() { return Engine::Current().TickCount(); }

float Random::value() { return Engine::Current().random().Value(); }
float Random::Range(float a, float b) { return Engine::Current().random().Range(a, b); }
int Random::Range(int a, int b) { return Engine::Current().random().Range(a, b); }
void Random::InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace Platform
