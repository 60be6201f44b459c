#pragma once

#include "platform/scene/Behaviour.h"

namespace Game {

// What the game scene's HUD and bonus choice reach of the level's player: where he stands (his
// transform), his disguise and his radar. The player's visualizer implements it and the level view
// finds it, so the HUD needs nothing from the player's folder.
class IPlayerVisualizer : public Platform::Behaviour {
 public:
  // Switches the plant disguise on or off; nothing when he has none.
  virtual void SetDisguiseEnabled(bool enabled) = 0;
  // Widens the radar's reach by `percent` per cent of its starting radius; nothing without one.
  virtual void WidenRadar(float percent) = 0;
  // The radar's reach; 0 without one.
  virtual float RadarRadius() const = 0;
};

}  // namespace Game
