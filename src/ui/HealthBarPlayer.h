#pragma once

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace Game::UI {

// The health bar that floats over the player's head on the screen and shows the share of his
// health left. Whoever changes health asks it to refresh.
class HealthBarPlayer : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<HealthBarPlayer>& f) {
    f("offset", &HealthBarPlayer::offset)("filler", &HealthBarPlayer::filler);
  }

  // Set when the component is created, never cleared.
  static inline Platform::Ref<HealthBarPlayer> instance;

  // Fills the bar to the level's Health over MaxHealth, clamped to [0, 1]; nothing before a level
  // has handed its model over.
  void Health();

  // From the player's position to the point the bar floats over, in world units.
  Platform::Vector3 offset;
  Platform::Ref<Platform::Image> filler;

  std::string ContentFault() const { return filler ? "" : "filler is not set: the image the bar fills with health"; }

 protected:
  void OnCreate() override { instance = Platform::Ref<HealthBarPlayer>(this); }
  void OnLateFrame() override;
};

}  // namespace Game::UI
