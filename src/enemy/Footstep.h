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
  // A print with a keeper that still exists is put away (deactivated) at the end of its life, for
  // the keeper to start again, instead of destroyed: walkers make prints all the time.
  void SetKeeper(Platform::Behaviour& keeper) { _keeper = Platform::Ref<Platform::Behaviour>(keeper); }
  // Gone from the floor: destroyed, or put away for its keeper.
  bool Gone() const { return !sceneObject().activeSelf() || sceneObject().destroying(); }
  void End();

  float aliveTimer = 0;
  // Where the enemy stood (raised a little) when the print was made.
  Platform::Vector3 spawnPosition;

 protected:
  void OnFrame() override;

 private:
  Platform::Ref<Platform::SpriteRenderer> _mySprite;
  float _aliveTime = 0;
  // The sprite's own opacity, which the fade starts from again when the print is used again.
  float _opaque = 1;
  Platform::Ref<Platform::Behaviour> _keeper;
};

}  // namespace Game::Enemy
