#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"

namespace Game::Enemy {

class EnemyController;

// Turns the enemy the short way back to the heading it had when the level started, then keeps it
// there: the node does not let go by itself, so its state is left only by other means.
class RotateToBasePointNode : public Node {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&RotateToBasePointNode::_enemyController);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  EnemyController* _enemyController = nullptr;
  float _time = 0;
  float _startAngle = 0;
  float _startTime = 0;
};

}  // namespace Game::Enemy
