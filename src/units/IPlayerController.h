#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

class AnimationUnitView;

// What the game manager asks of the player's controller: where he stands, how far he strikes,
// whether his disguise hides him, and his start, hit and end. The manager owns the controller; the
// view belongs to the level scene.
class IPlayerController {
 public:
  virtual ~IPlayerController() = default;

  virtual AnimationUnitView& View() const = 0;
  virtual Platform::Vector2 Position() const = 0;
  virtual Platform::Vector3 Position3D() const = 0;
  // How far his strike reaches on the floor.
  virtual float Radius() const = 0;
  // Whether the plant disguise hides him now; no strike is made while it does.
  virtual bool IsDisguised() const = 0;

  // Starts his states.
  virtual void Live() = 0;
  // The game scene's damage flash for a hit, when the scene has one.
  virtual void ShowHit() = 0;
  virtual void Kill() = 0;
  // Ends his states; he is not killed.
  virtual void Dispose() = 0;
};

}  // namespace Game
