#pragma once

#include <cstdint>

namespace Platform {

// The engine's clocks as of the current frame; read through Time.
struct TimeState {
  double time = 0;
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  int frameCount = 0;
  double fixedTime = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

}  // namespace Platform
