#pragma once

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "units/AnimationUnitView.h"

namespace Game::Player {

class PlantTransformation;
class PlayerController;

// The player's scene object in the level: animation, the collider that enemies' sight lines and the
// attack test meet, and the attack-zone marker.
class PlayerView : public AnimationUnitView {
 public:
  static void Fields(Platform::FieldList<PlayerView>& f) {
    AnimationUnitViewFields(f);
    f("_collider", &PlayerView::_collider)("_trZoneRadius", &PlayerView::_trZoneRadius);
  }

  // Scales the zone marker to the attack radius (0 hides it).
  void SetZoneRadius(float value);

  // Idle switches the collider on, Die switches it off: a dead player is met by no line test.
  void Idle() override;
  void Die() override;
  // Schedules the blood effect for the moment the blade lands.
  void Attack() override;

  // True while disguised as a plant; written every frame by the disguise.
  bool isPlant() const { return _isPlant; }
  void SetIsPlant(bool value) { _isPlant = value; }

  Platform::Collider* collider() const { return _collider.Get(); }

  std::string ContentFault() const {
    if (!_animator) return "_animator is not set: the player's model needs its Animator";
    if (!_collider) return "_collider is not set: the collider that the guards' sight lines meet";
    if (!_trZoneRadius) return "_trZoneRadius is not set: the marker of the strike's reach";
    return "";
  }

  // Set by the level's controller, cleared when it goes.
  PlayerController* playerController = nullptr;
  // The disguise on the same object, found when the view starts; the play state switches it on
  // with the plant bonus.
  Platform::Ref<PlantTransformation> plant;

 protected:
  void OnStart() override;

 private:
  void DelayedBlood();

  Platform::Ref<Platform::Collider> _collider;
  Platform::Ref<Platform::Transform> _trZoneRadius;
  bool _isPlant = false;
};

}  // namespace Game::Player
