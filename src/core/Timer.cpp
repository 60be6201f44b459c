#include "core/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"

namespace Game::Core {

Timer::Timer() {
  _lastTickCount = Platform::Time::TickCount();
  _lastTime = ToSeconds(_lastTickCount);
}

void Timer::SetTimeScale(float value) { _scaleTime = std::max(0.0f, value); }

float Timer::time() { return Platform::Time::time(); }

void Timer::Tick() {
  const int32_t nowTickCount = Platform::Time::TickCount();
  const float now = ToSeconds(nowTickCount);
  const float last = _lastTime;
  float raw = now - last;
  bool newSecond = std::floor(now) > std::floor(last);
  // The readings only decrease when the signed count wraps (about every 24.9 days of uptime); the
  // frame is then measured on the wrapped count instead of jumping back by 49.7 days, and the
  // second in which the wrap falls counts as a new one.
  if (raw < 0) {
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(nowTickCount) - static_cast<uint32_t>(_lastTickCount));
    raw = static_cast<float>(std::max<int32_t>(elapsed, 0)) / 1000.0f;
    newSecond = elapsed > 0;
  }
  _unscaledTime += raw;
  _deltaTime = raw * _scaleTime;
  _time += _deltaTime;
  _lastTime = now;
  _lastTickCount = nowTickCount;
  _tickListener.Invoke();
  if (newSecond) _oneSecondTickListener.Invoke();
}

void Timer::PostTick() { _postTickListener.Invoke(); }

}  // namespace Game::Core
