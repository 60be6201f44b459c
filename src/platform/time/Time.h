#pragma once

#include <cstdint>

namespace Platform {

// The current engine's clocks, in seconds. Game time is scaled by timeScale; unscaled and real
// time are not.
struct Time {
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float timeScale();
  // Never below 0.
  static void SetTimeScale(float value);
  static int frameCount();
  static float fixedDeltaTime();
  static float fixedTime();
  // The system's millisecond tick count, signed 32-bit (it wraps after about 24.8 days).
  static int32_t TickCount();
};

// The current engine's generator.
struct Random {
  static float value();
  static float Range(float a, float b);
  static int Range(int a, int b);
  static void InitState(uint64_t seed);
};

}  // namespace Platform
