#pragma once

#include <string>

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/math/Vector3.h"

namespace Game::Enemy {

class EnemyController;

// A walk over the navigation mesh to a world position that has no behaviour yet: the node holds its
// state for good.
class PathToNode : public Node {
 public:
  static void Fields(Platform::StateBehaviourFieldList<PathToNode>& f) { f("_position", &PathToNode::_position); }
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&PathToNode::_enemyController);
  }

  const Platform::Vector3& Position() const { return _position; }
  void SetPosition(const Platform::Vector3& value) { _position = value; }

  std::string ToString() const override;
  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override {}
  void Process() override {}
  void InjectWith(Injection::Injector& injector) override;

 private:
  Platform::Vector3 _position;
  EnemyController* _enemyController = nullptr;
};

}  // namespace Game::Enemy
