#pragma once

#include <string>

#include <vector>

#include "core/events/Action.h"
#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "units/AnimationUnitView.h"
#include "units/LiftView.h"

namespace Game::Enemy {
class EnemyView;
}
namespace Game::Player {
class PlayerView;
}

namespace Game {

class IPlayerVisualizer;

// The layout of the level being played, on the root of its scene. A level scene opened on its own
// (a designer starting it directly) stores itself as the level to play and restarts the game in
// the game scene, which then loads it.
class LevelView : public Platform::Behaviour {
 public:
  // Names the player's and the guards' views without including them: the units below the level
  // view include it. Defined in flow/LevelViewFields.cpp, with ContentFault and Open.
  static void Fields(Platform::FieldList<LevelView>& f);

  // A level is played by the player of its own scene and won at its lift.
  std::string ContentFault() const;

  // The current level's layout: set when it is created, never cleared.
  static inline Platform::Ref<LevelView> instance;

  void CloseLiftDoor();

  // Raised when the layout goes with its scene, for whoever still holds the level's units.
  Core::Action<> Destroyed;

  // The first player view of the loaded scenes, with its placement recorded.
  Platform::Ref<Game::Player::PlayerView> Player;
  // The visualizer on the player's object, which the HUD and the bonus choice reach him through.
  Platform::Ref<IPlayerVisualizer> PlayerVisualizer;
  Platform::Ref<LiftView> Lift;
  // Every enemy view of the loaded scenes, with its placement recorded, in the order the search
  // finds them: the order they are registered with the game manager.
  std::vector<Platform::Ref<Enemy::EnemyView>> Enemies;

 protected:
  // Inline, so that the layout has no virtual function defined out of line: its virtual table is
  // then made wherever a layout is made (the game flow, which may include the units' views), and
  // units/ holds no reference to flow/.
  void OnCreate() override { Open(); }
  void OnDestroy() override { Destroyed.Invoke(); }

 private:
  // Records the player's and the guards' views with their placements and, for a level opened on
  // its own, plays it from the game scene.
  void Open();

  Platform::Ref<Platform::Animator> _liftAnimator;
};

}  // namespace Game
