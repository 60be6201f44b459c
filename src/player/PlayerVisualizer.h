#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "units/IPlayerVisualizer.h"

class PlayerRadar;

namespace Game::Player {

class PlayerView;

// The player's handle for the rest of the game (his scene object, his view and its disguise flag,
// his radar), and the slash effect of his strike.
class PlayerVisualizer : public IPlayerVisualizer {
 public:
  static void Fields(Platform::FieldList<PlayerVisualizer>& f) {
    f("attackSlashParticle", &PlayerVisualizer::attackSlashParticle);
  }

  // The current level's player; set when the component is created, never cleared.
  static inline Platform::Ref<PlayerVisualizer> instance;

  // The slash starts 0.15 seconds of game time later, as the blade swings; nothing without an
  // effect set.
  void Slash();

  void SetDisguiseEnabled(bool enabled) override;
  void WidenRadar(float percent) override;
  float RadarRadius() const override;

  // The view on the same object, found when the component is created.
  Platform::Ref<PlayerView> playerView;
  // The first radar on this object or under it, found when the component is created; may be empty.
  Platform::Ref<PlayerRadar> radar;
  // Set in the prefab, may be empty; it should not play on creation.
  Platform::Ref<Platform::ParticleSystem> attackSlashParticle;

 protected:
  void OnCreate() override;

 private:
  Platform::Routine SlashAfterSwing();
};

}  // namespace Game::Player
