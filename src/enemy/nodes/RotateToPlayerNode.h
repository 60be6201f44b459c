#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/TimeNode.h"

namespace Game {
class GameManager;
}

namespace Game::Enemy {

class EnemyController;

// Waits like a TimeNode while turning the enemy, at its rotation speed, toward where it last saw
// the player.
class RotateToPlayerNode : public TimeNode {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&RotateToPlayerNode::_gameManager).Private(&RotateToPlayerNode::_enemyController);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  // Injected with the rest, not read: the turn aims at the last sighting, not at the player.
  GameManager* _gameManager = nullptr;
  EnemyController* _enemyController = nullptr;
};

}  // namespace Game::Enemy
