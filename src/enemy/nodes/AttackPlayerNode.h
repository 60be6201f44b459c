#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/TimeNode.h"

namespace Game::Enemy {

class EnemyController;

// Plays the enemy's attack, then waits like a TimeNode. While it runs the live state counts the
// enemy as attacking.
class AttackPlayerNode : public TimeNode {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&AttackPlayerNode::_enemyController);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  EnemyController* _enemyController = nullptr;
};

}  // namespace Game::Enemy
