/*
 * Runs one footprint's life as a countdown: Init starts or restarts it, OnFrame shortens and fades
 * it, and End puts the print away or destroys it.
 */
#include "enemy/Footstep.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

void Footstep::Init(float timer) {
  _aliveTime = aliveTimer = timer;
  if (!_mySprite) {
    _mySprite = Platform::Ref<Platform::SpriteRenderer>(GetComponent<Platform::SpriteRenderer>());
    // Read on the first Init only, since by a later one the fade has lowered the alpha.
    if (_mySprite) _opaque = _mySprite->color.a;
  }
  if (_mySprite) _mySprite->color.a = _opaque;
}

void Footstep::FootstepVisualize(bool active) {
  if (_mySprite) _mySprite->SetEnabled(active);
}

void Footstep::End() {
  if (_keeper)
    sceneObject().SetActive(false);
  else
    Platform::Destroy(sceneObject());
}

void Footstep::OnFrame() {
  aliveTimer -= Platform::Time::deltaTime();
  if (aliveTimer <= 0) End();
  // A print that was never started has no life to measure its age by.
  if (_aliveTime <= 0 || !_mySprite) return;
  const float age = 1 - aliveTimer / _aliveTime;
  // With 0.5 of 2 seconds left, age is 0.75 and alpha 0.5.
  if (age > 0.5f) _mySprite->color.a = std::max(0.0f, 1 - (age - 0.5f) * 2);
}

}  // namespace Game::Enemy
