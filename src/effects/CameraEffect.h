#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::Camera {

// The kill zoom on the game camera: the game runs at half speed while the field of view narrows by
// killEffectZoom and widens back (twice as fast) to exactly where it was.
class CameraEffect : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<CameraEffect>& f) {
    f("killEffectZoom", &CameraEffect::killEffectZoom)("killEffectSpeed", &CameraEffect::killEffectSpeed);
  }

  // Set when the component is created, never cleared.
  static inline Platform::Ref<CameraEffect> instance;

  // Starts the zoom unless one is running; strikes ask on every tick.
  void KillEffect();

  // Degrees the field of view narrows.
  float killEffectZoom = 10;
  // Degrees per second of game time while narrowing.
  float killEffectSpeed = 3;

  bool killEffect() const { return _killEffect; }
  Platform::Camera* cam() const { return _cam.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  Platform::Routine Zoom();
  void Restore();

  Platform::Ref<Platform::Camera> _cam;
  bool _killEffect = false;
  float _startFieldOfView = 0;
};

}  // namespace Game::Camera
