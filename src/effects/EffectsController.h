#pragma once

#include <string_view>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Game {

// Spawns short-lived copies of the hit effects by name: "enemy" (blood on a struck enemy),
// "player" (blood on the player when shot) and "money" (a collected cash piece). The templates
// play by themselves when created.
class EffectsController : public Platform::Behaviour {
 public:
  static constexpr float kLifetime = 2;

  static void Fields(Platform::FieldList<EffectsController>& f) {
    f("bloodEnemy", &EffectsController::bloodEnemy)("bloodPlayer", &EffectsController::bloodPlayer)(
        "moneyEffect", &EffectsController::moneyEffect);
  }

  // Set when the component is created, never cleared.
  static inline Platform::Ref<EffectsController> instance;

  // A copy one unit above the object's current position (it does not follow the object), or one
  // unit above `position`; removed 2 seconds of game time later. Any other name creates nothing.
  void CreateParticle(const Platform::SceneObject& at, std::string_view name);
  void CreateParticle(const Platform::Vector3& position, std::string_view name);

  Platform::Ref<Platform::ParticleSystem> bloodEnemy;
  Platform::Ref<Platform::ParticleSystem> bloodPlayer;
  Platform::Ref<Platform::ParticleSystem> moneyEffect;

 protected:
  void OnCreate() override { instance = Platform::Ref<EffectsController>(this); }
};

}  // namespace Game
