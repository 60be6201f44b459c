#pragma once

#include <string>

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/math/Vector3.h"

namespace Game::Enemy {

class EnemyController;

// Walks the enemy in a straight line to a world position at its speed, over whatever lies between:
// a leg the level designer knows to be clear.
class MoveToNode : public Node {
 public:
  static void Fields(Platform::StateBehaviourFieldList<MoveToNode>& f) { f("_position", &MoveToNode::_position); }
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&MoveToNode::_enemyController);
  }

  const Platform::Vector3& Position() const { return _position; }
  void SetPosition(const Platform::Vector3& value) { _position = value; }

  std::string ToString() const override;
  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  Platform::Vector3 _position;
  EnemyController* _enemyController = nullptr;
  Platform::Vector3 _startPosition;
  float _startTime = 0;
  float _time = 0;
};

}  // namespace Game::Enemy
