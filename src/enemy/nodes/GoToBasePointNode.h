#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Ref.h"

namespace Game::Enemy {

class EnemyController;

// Walks the enemy over the navigation mesh back to where it stood when the level started.
class GoToBasePointNode : public Node {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GoToBasePointNode::_enemyController);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  EnemyController* _enemyController = nullptr;
  Platform::Ref<Platform::NavAgent> _meshAgent;
};

}  // namespace Game::Enemy
