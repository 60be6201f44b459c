/*
 * Turns an effect name into a timed copy of one of three templates; the overload for an object
 * only reads its position and leaves the rest to the other.
 */
#include "effects/EffectsController.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/World.h"

namespace Game {

void EffectsController::CreateParticle(const Platform::SceneObject& at, std::string_view name) {
  CreateParticle(at.transform().position(), name);
}

void EffectsController::CreateParticle(const Platform::Vector3& position, std::string_view name) {
  Platform::ParticleSystem* effect = nullptr;
  if (name == "enemy")
    effect = bloodEnemy.Get();
  else if (name == "player")
    effect = bloodPlayer.Get();
  else if (name == "money")
    effect = moneyEffect.Get();
  // Null means an unknown name or a template that is not set; either way nothing is spawned.
  if (!effect) return;
  Platform::SceneObject& copy = Platform::Instantiate(effect->sceneObject(), position + Platform::Vector3::Up(),
                                                      effect->transform().rotation());
  Platform::Destroy(copy, kLifetime);
}

}  // namespace Game
