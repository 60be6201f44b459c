#pragma once

#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::Player {

// Flashes the player's model with the damage material for a twentieth of a second when he is
// hit. Hits that land during a flash do not flash again.
class PlayerDamage : public Platform::Behaviour {
 public:
  static constexpr float kFlashSeconds = 0.05f;

  static void Fields(Platform::FieldList<PlayerDamage>& f) { f("damageMat", &PlayerDamage::damageMat); }

  // The current level's player; set when the component is created, never cleared.
  static inline Platform::Ref<PlayerDamage> instance;

  void GetHit();
  bool hit() const { return _hit; }

  std::shared_ptr<Platform::Material> damageMat;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  Platform::Routine Flash();
  void Restore();

  // The model's own materials, kept while the flash shows.
  std::vector<std::shared_ptr<Platform::Material>> _defaultMats;
  bool _hit = false;
  Platform::RoutineHandle _flash;
};

}  // namespace Game::Player
