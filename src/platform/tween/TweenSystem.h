#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

namespace Platform {

// The engine's running tweens, a subsystem made on first use by TweenSystem::Of. Game code uses
// Tween; this is what advances them, in the order they were started, at the animation step.
class TweenSystem final : public Subsystem {
 public:
  static TweenSystem& Of(Engine& engine);
  // The current engine's system if it has one.
  static TweenSystem* Find();

  explicit TweenSystem(Engine& engine) : _engine(engine) {}

  uint64_t StartScale(Transform& target, const Vector3& endValue, float duration);
  bool SetEase(uint64_t id, Ease ease);
  bool SetOnComplete(uint64_t id, std::function<void()> callback);
  bool IsActive(uint64_t id) const;
  bool Kill(uint64_t id);
  int Kill(const Transform& target);
  int activeCount() const;

  void OnAnimate(float seconds) override;

 private:
  struct Entry {
    uint64_t id;
    Ref<Transform> target;
    Vector3 from;
    Vector3 to;
    float duration;
    double elapsed;
    int startFrame;
    Ease ease;
    std::function<void()> onComplete;
    bool ended;
  };
  Entry* Lookup(uint64_t id);
  const Entry* Lookup(uint64_t id) const;
  void Purge();

  Engine& _engine;
  std::vector<Entry> _tweens;
};

}  // namespace Platform
