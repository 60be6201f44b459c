#pragma once

#include <cstdint>

#include "core/events/ListenerEvent.h"
#include "core/events/OneListener.h"

namespace Game::Core {

// The game's frame pulse, driven by the start component's frame hooks. It raises TICK in the frame
// pass, POST_TICK in the late pass and ONE_SECOND_TICK in the frames where a new whole second of the
// system's millisecond clock begins. Its own clock sums the system clock's frame lengths; gameplay
// reads the engine's clock instead.
class Timer {
 public:
  Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  OneListener<> _tickListener;
  OneListener<> _postTickListener;
  OneListener<> _oneSecondTickListener;

 public:
  ListenerEvent<> TICK{_tickListener};
  ListenerEvent<> POST_TICK{_postTickListener};
  ListenerEvent<> ONE_SECOND_TICK{_oneSecondTickListener};

  float Time() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  float UnscaladeTime() const { return _unscaledTime; }
  float TimeScale() const { return _scaleTime; }
  // Below 0 reads as 0. Only this timer's clock is scaled, never the engine's.
  void SetTimeScale(float value);

  // The engine's game clock, independent of any timer.
  static float time();

  void Tick();
  void PostTick();

 private:
  // The system's millisecond count in seconds, converted to float before the division.
  static float ToSeconds(int32_t tickCount) { return static_cast<float>(tickCount) / 1000.0f; }

  float _unscaledTime = 0;
  float _lastTime = 0;
  float _deltaTime = 0;
  float _scaleTime = 1;
  float _time = 0;
  // The raw reading behind _lastTime, to measure the frame in which the count wraps.
  int32_t _lastTickCount = 0;
};

}  // namespace Game::Core
