#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace Platform {

class Transform;

// A handle to a running tween of the current engine. Tweens advance on game time (after the frame
// hooks, with the animation step), ease out-quad unless told otherwise, and end silently when
// their target is destroyed. A handle whose tween has ended or been killed does nothing.
class Tween {
 public:
  Tween() = default;

  // Scales `target` uniformly from its local scale now to (endValue, endValue, endValue) over
  // `duration` seconds. It first moves in the next frame.
  static Tween Scale(Transform& target, float endValue, float duration);
  // Stops every tween of `target` where it stands, without completion callbacks; returns how many.
  static int Kill(Transform& target);

  Tween& SetEase(Ease ease);
  // Called once when the tween reaches its end value, never after a kill.
  Tween& OnComplete(std::function<void()> callback);
  bool isActive() const;
  void Kill();

 private:
  explicit Tween(uint64_t id) : _id(id) {}
  uint64_t _id = 0;
};

}  // namespace Platform
