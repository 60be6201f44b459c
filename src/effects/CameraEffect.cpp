#include "effects/CameraEffect.h"

#include "platform/base/Assert.h"
#include "platform/time/Time.h"

namespace Game::Camera {

void CameraEffect::OnCreate() { instance = Platform::Ref<CameraEffect>(this); }

void CameraEffect::OnStart() { _cam = Platform::Ref<Platform::Camera>(GetComponent<Platform::Camera>()); }

void CameraEffect::KillEffect() {
  if (_killEffect) return;
  if (!_cam) _cam = Platform::Ref<Platform::Camera>(GetComponent<Platform::Camera>());
  QC_ASSERT(_cam, "CameraEffect: no Camera on its object");
  _killEffect = true;
  StartRoutine(Zoom());
}

// One step per fixed step, each of the fixed step's game time, so the speeds are per second of
// game time whatever the frame rate.
Platform::Routine CameraEffect::Zoom() {
  Platform::Time::SetTimeScale(0.5f);
  _startFieldOfView = _cam->fieldOfView;
  const float start = _startFieldOfView;
  do {
    _cam->fieldOfView -= Platform::Time::fixedDeltaTime() * killEffectSpeed;
    co_await Platform::WaitForFixedStep();
  } while (_cam->fieldOfView > start - killEffectZoom);
  do {
    _cam->fieldOfView += Platform::Time::fixedDeltaTime() * killEffectSpeed * 2;
    co_await Platform::WaitForFixedStep();
  } while (_cam->fieldOfView < start);
  Restore();
}

void CameraEffect::Restore() {
  if (_cam) _cam->fieldOfView = _startFieldOfView;
  Platform::Time::SetTimeScale(1);
  _killEffect = false;
}

void CameraEffect::OnDisable() {
  // Deactivation ends the routine; a zoom cut short must not leave the game at half speed.
  if (_killEffect) Restore();
}

}  // namespace Game::Camera
