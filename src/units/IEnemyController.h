#pragma once

namespace Game {

class AnimationUnitView;

// What the game manager and the player's strike ask of an enemy's controller. The game manager
// owns the controllers; the views belong to the level scene.
class IEnemyController {
 public:
  virtual ~IEnemyController() = default;

  virtual AnimationUnitView& View() const = 0;
  // Starts the enemy's states.
  virtual void Live() = 0;
  // The enemy's view stops where it is and shows its death at once, before the kill is decided.
  virtual void StopAndDie() = 0;
  // Death animation, end of its states, ragdoll, removal of the view.
  virtual void Kill() = 0;
  // Ends its states; the enemy is not killed.
  virtual void Dispose() = 0;
};

}  // namespace Game
