#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::Enemy {

// One footprint of a hidden enemy: opaque for the first half of its life, then fading out, and
// gone when its time is up.
class Footstep : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<Footstep>& f) { f("aliveTimer", &Footstep::aliveTimer); }

  // Starts a life of `timer` seconds.
  void Init(float timer);
  void FootstepVisualize(bool active);

  float aliveTimer = 0;
  // Where the enemy stood (raised a little) when the print was made.
  Platform::Vector3 spawnPosition;

 protected:
  void OnFrame() override;

 private:
  Platform::Ref<Platform::SpriteRenderer> _mySprite;
  float _aliveTime = 0;
};

}  // namespace Game::Enemy
