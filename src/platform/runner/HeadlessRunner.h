#pragma once

#include <functional>
#include <memory>

#include "platform/input/PointerState.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"

namespace Platform {

// An engine on a simulated clock, stepped one frame at a time: what tests and headless tools run.
class HeadlessRunner {
 public:
  struct Options {
    std::string assetsRoot = "assets";
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
    // Preferences and analytics go here; empty leaves the engine without them.
    std::string dataDir = {};
  };

  HeadlessRunner() : HeadlessRunner(Options{}) {}
  explicit HeadlessRunner(Options options);

  Engine& engine() { return *_engine; }
  SimulatedClock& clock() { return *_clock; }

  // Sets the pointer for the frames to come: held at `position` or released.
  void SetPointer(bool down, Vector2 position = {}) {
    _pointerDown = down;
    _pointerAt = position;
  }
  // Called before each frame with the frame's number, to drive the pointer from a script.
  void SetPointerScript(std::function<void(int frame, HeadlessRunner& runner)> script) {
    _script = std::move(script);
  }

  // Advances the clock by one frame and runs it.
  void Step(float frameSeconds);
  void Step() { Step(_frameSeconds); }
  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(float seconds);

 private:
  SimulatedClock* _clock;
  std::unique_ptr<Engine> _engine;
  float _frameSeconds;
  std::function<void(int, HeadlessRunner&)> _script;
  bool _pointerDown = false;
  Vector2 _pointerAt;
};

}  // namespace Platform
