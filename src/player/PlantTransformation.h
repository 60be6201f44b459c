#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Game::Player {

class PlayerView;

// The plant disguise: a player who has stood still for more than half a second turns into a potted
// plant, and back into himself in the first frame he moves. It runs only while switched on (the
// plant bonus), and only while a level is being played by a living player.
class PlantTransformation : public Platform::Behaviour {
 public:
  // Squared displacement of one frame that counts as movement.
  static constexpr float kMoveThreshold = 1e-5f;
  static constexpr float kIdleDelay = 0.5f;
  static constexpr float kToPlantSeconds = 0.25f;
  static constexpr float kToHumanSeconds = 0.35f;

  static void Fields(Platform::FieldList<PlantTransformation>& f) {
    f("CharacterPivot", &PlantTransformation::CharacterPivot)("PlantPivot", &PlantTransformation::PlantPivot);
    f("turnParticle", &PlantTransformation::turnParticle);
  }

  bool isPlant() const { return _isPlant; }

  Platform::Ref<Platform::Transform> CharacterPivot;
  Platform::Ref<Platform::Transform> PlantPivot;
  // May be empty.
  Platform::Ref<Platform::ParticleSystem> turnParticle;
  // The view on the same object, found when the component starts; it carries the flag to the
  // attack test and the enemies.
  Platform::Ref<PlayerView> player;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void KillTweens();
  void TransformIntoPlant();
  void TransformIntoHuman();

  Platform::Vector3 _oldPosition;
  float _lastMoveTime = 0;
  bool _isPlant = false;
};

}  // namespace Game::Player
