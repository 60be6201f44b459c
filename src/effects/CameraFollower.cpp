#include "effects/CameraFollower.h"

#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace Game::Camera {

void CameraFollower::OnCreate() {
  instance = Platform::Ref<CameraFollower>(this);
  _defaultPosition = transform().position();
  if (transform().childCount() > 0) _navigator = Platform::Ref<Platform::Transform>(transform().GetChild(0));
}

void CameraFollower::SetTarget(Platform::SceneObject* target) {
  SetEnabled(target != nullptr);
  if (!target) return;
  Platform::Transform& rig = transform();
  rig.SetPosition(_defaultPosition);
  player = Platform::Ref<Platform::SceneObject>(target);
  _transform = Platform::Ref<Platform::Transform>(rig);
  _clampedPosition = rig.position();
  _startPos = rig.position() + target->transform().position();
  rig.SetPosition(_startPos);
  _difference = target->transform().position() - rig.position();
}

void CameraFollower::OnFrame() {
  if (!player || !_transform) return;
  Platform::Transform& rig = *_transform;
  const Platform::Vector3 desired = player->transform().position() - _difference;
  const float f = Platform::Mathf::Clamp01(lerpFactor);
  Platform::Vector3 p = rig.position();
  p = p + (desired - p) * f;
  _clampedPosition = Platform::Vector3::ClampMagnitude(p, Radius);
  p = p + (_clampedPosition - p) * f;
  // The two shares of the way alone settle outside the sphere when the player stands beyond it
  // (at 53 of 50 units with a share of one half), so the result is held to it as well.
  rig.SetPosition(Platform::Vector3::ClampMagnitude(p, Radius));
}

void CameraFollower::CameraShaker() { StartRoutine(Shake()); }

Platform::Routine CameraFollower::Shake() {
  for (int i = 0; i < 10; ++i) {
    const float x = Platform::Random::Range(minMaxX.x, minMaxX.y);
    const float y = Platform::Random::Range(minMaxY.x, minMaxY.y);
    if (_navigator) _navigator->SetLocalPosition({x / 10, y / 10, 0});
    // Real time: the kill zoom's half speed does not stretch the shake, and a game paused at time
    // scale 0 does not hold it forever.
    co_await Platform::WaitForSecondsRealtime(vibroIteration);
  }
  if (_navigator) _navigator->SetLocalPosition({0, 0, 0});
}

}  // namespace Game::Camera
