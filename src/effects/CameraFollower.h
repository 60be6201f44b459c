#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Game::Camera {

// The camera rig of the game scene. Its placement in the scene is its offset from the player; it
// follows him with per-frame smoothing, never leaves a sphere of Radius around the world origin,
// and shakes its first child (the navigator) when the player strikes, so that following and
// shaking never disturb each other. It frames the floor for planning: the camera's field of view
// fits unitsAcross units across the screen at the player's row whatever the phone's aspect, and
// the point it follows is held inside the level's floor so that the screen never shows mostly what
// lies outside (the floor behind the player is kept in first, where the level is shorter than
// the view).
class CameraFollower : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<CameraFollower>& f) {
    f("lerpFactor", &CameraFollower::lerpFactor)("Radius", &CameraFollower::Radius);
    f("vibroIteration", &CameraFollower::vibroIteration)("minMaxX", &CameraFollower::minMaxX)(
        "minMaxY", &CameraFollower::minMaxY);
    f("unitsAcross", &CameraFollower::unitsAcross)("boundsMargin", &CameraFollower::boundsMargin);
  }

  // Set when the component is created, never cleared.
  static inline Platform::Ref<CameraFollower> instance;

  // Follows `target` from the rig's own offset, jumping there at once; null stops following and
  // leaves the rig where it is.
  void SetTarget(Platform::SceneObject* target);
  // One shake of ten random offsets; every call starts another, even while one runs.
  void CameraShaker();
  // The level's floor (world X and Z, least and greatest corners); the view is held over it until
  // ClearBounds.
  void SetBounds(Platform::Vector2 min, Platform::Vector2 max);
  void ClearBounds() { _hasBounds = false; }
  // The camera's vertical field of view that shows unitsAcross at the player's row on a screen of
  // that aspect (width over height).
  float FieldOfViewFor(float aspect) const;
  // The floor the screen shows behind and ahead of the player's row, at the camera's present field
  // of view: how far the followed point is held from the bounds.
  float FloorBehind() const;
  float FloorAhead() const;

  Platform::Ref<Platform::SceneObject> player;
  // Fraction of the remaining way covered per frame (so the smoothing depends on the frame rate).
  float lerpFactor = 0.1f;
  float Radius = 50;
  // Real-time seconds between shake offsets.
  float vibroIteration = 0.01f;
  // Bounds of the random offsets, in tenths of a unit.
  Platform::Vector2 minMaxX = {-1, 1};
  Platform::Vector2 minMaxY = {-1, 1};
  // Floor units across the screen at the player's row (across a 9:16 portrait's width on wider
  // screens).
  float unitsAcross = 12;
  static constexpr float kWidestFitted = 9.0f / 16.0f;
  // How far past the level's floor the screen's edge may reach.
  float boundsMargin = 1.5f;

  Platform::Vector3 difference() const { return _difference; }
  Platform::Vector3 startPos() const { return _startPos; }
  Platform::Transform* navigator() const { return _navigator.Get(); }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  Platform::Routine Shake();
  void Frame();
  Platform::Vector3 HeldInBounds(Platform::Vector3 position) const;

  Platform::Vector3 _difference;
  Platform::Vector3 _startPos;
  Platform::Vector3 _clampedPosition;
  Platform::Ref<Platform::Transform> _transform;
  Platform::Vector3 _defaultPosition;
  Platform::Ref<Platform::Transform> _navigator;
  Platform::Ref<Platform::Camera> _camera;
  float _framedAspect = 0;
  bool _hasBounds = false;
  Platform::Vector2 _boundsMin;
  Platform::Vector2 _boundsMax;
};

}  // namespace Game::Camera
