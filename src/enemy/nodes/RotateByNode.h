#pragma once

#include <string>

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace Game::Enemy {

class EnemyController;

// Turns the enemy by a fixed angle in degrees at its rotation speed: a positive angle turns it
// clockwise seen from above, a negative one the other way.
class RotateByNode : public Node {
 public:
  static void Fields(Platform::StateBehaviourFieldList<RotateByNode>& f) { f("_angle", &RotateByNode::_angle); }
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&RotateByNode::_enemyController);
  }

  std::string ToString() const override;
  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  float _angle = 0;
  EnemyController* _enemyController = nullptr;
  float _time = 0;
  float _startAngle = 0;
  float _startTime = 0;
};

}  // namespace Game::Enemy
