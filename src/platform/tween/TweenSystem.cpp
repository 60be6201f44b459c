#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace Platform {

namespace {
// Ids are unique across engines, so a handle kept past its engine never names another's tween.
uint64_t gNextId = 1;
}  // namespace

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (TweenSystem* system = engine.FindSubsystem<TweenSystem>()) return *system;
  return engine.AddSubsystem<TweenSystem>(engine);
}

TweenSystem* TweenSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSubsystem<TweenSystem>() : nullptr;
}

uint64_t TweenSystem::StartScale(Transform& target, const Vector3& endValue, float duration) {
  uint64_t id = gNextId++;
  _tweens.push_back(Entry{id, Ref<Transform>(target), target.localScale(), endValue, duration, 0,
                          _engine.time().frameCount, Ease::OutQuad, nullptr, false});
  return id;
}

TweenSystem::Entry* TweenSystem::Lookup(uint64_t id) {
  for (Entry& entry : _tweens)
    if (entry.id == id) return entry.ended ? nullptr : &entry;
  return nullptr;
}

const TweenSystem::Entry* TweenSystem::Lookup(uint64_t id) const {
  return const_cast<TweenSystem*>(this)->Lookup(id);
}

bool TweenSystem::SetEase(uint64_t id, Ease ease) {
  Entry* entry = Lookup(id);
  if (entry) entry->ease = ease;
  return entry != nullptr;
}

bool TweenSystem::SetOnComplete(uint64_t id, std::function<void()> callback) {
  Entry* entry = Lookup(id);
  if (entry) entry->onComplete = std::move(callback);
  return entry != nullptr;
}

bool TweenSystem::IsActive(uint64_t id) const {
  const Entry* entry = Lookup(id);
  return entry && entry->target;
}

bool TweenSystem::Kill(uint64_t id) {
  Entry* entry = Lookup(id);
  if (entry) entry->ended = true;
  return entry != nullptr;
}

int TweenSystem::Kill(const Transform& target) {
  int killed = 0;
  for (Entry& entry : _tweens) {
    if (entry.ended || entry.target.Get() != &target) continue;
    entry.ended = true;
    ++killed;
  }
  return killed;
}

int TweenSystem::activeCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                        [](const Entry& entry) { return !entry.ended && entry.target; }));
}

void TweenSystem::Purge() {
  _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                               [](const Entry& entry) { return entry.ended || !entry.target; }),
                _tweens.end());
}

void TweenSystem::OnAnimate(float seconds) {
  Purge();
  int frame = _engine.time().frameCount;
  // Callbacks may start and kill tweens: entries are reached by index, and no reference is held
  // across a callback. Tweens started during this pass wait for the next frame.
  std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = _tweens[i];
    if (entry.ended || entry.startFrame == frame) continue;
    Transform* target = entry.target.Get();
    if (!target) continue;
    entry.elapsed += seconds;
    // Frame times summed in float fall a hair short of a duration they add up to; that hair must
    // not cost a whole extra frame.
    bool done = !(entry.elapsed < entry.duration - 1e-6);
    float progress = done ? 1.0f : ApplyEase(entry.ease, static_cast<float>(entry.elapsed / entry.duration));
    target->SetLocalScale(done ? entry.to : entry.from + (entry.to - entry.from) * progress);
    if (!done) continue;
    entry.ended = true;
    std::function<void()> callback = std::move(entry.onComplete);
    if (callback) callback();
  }
  Purge();
}

}  // namespace Platform
