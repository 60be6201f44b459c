/*
 * Turns calls on a tween handle into calls on the current engine's TweenSystem, passing the
 * handle's id. Only Scale creates that system; the rest look it up and do nothing, or report 0 or
 * false, when there is none.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace Platform {

Tween Tween::Scale(Transform& target, float endValue, float duration) {
  TweenSystem& system = TweenSystem::Of(Engine::Current());
  // The same end value on all three axes makes the final scale uniform.
  return Tween(system.StartScale(target, Vector3(endValue, endValue, endValue), duration));
}

int Tween::Kill(Transform& target) {
  TweenSystem* system = TweenSystem::Find();
  return system ? system->Kill(target) : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenSystem* system = TweenSystem::Find()) system->SetEase(_id, ease);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenSystem* system = TweenSystem::Find()) system->SetOnComplete(_id, std::move(callback));
  return *this;
}

bool Tween::isActive() const {
  TweenSystem* system = TweenSystem::Find();
  return system && system->IsActive(_id);
}

void Tween::Kill() {
  if (TweenSystem* system = TweenSystem::Find()) system->Kill(_id);
}

}  // namespace Platform
