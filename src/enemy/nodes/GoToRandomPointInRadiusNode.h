#pragma once

#include <string>

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Ref.h"

namespace Game::Enemy {

class EnemyController;

// Walks the enemy over the navigation mesh to a point drawn at random on the circle of `_radius`
// round where it stands.
class GoToRandomPointInRadiusNode : public Node {
 public:
  static void Fields(Platform::StateBehaviourFieldList<GoToRandomPointInRadiusNode>& f) {
    f("_radius", &GoToRandomPointInRadiusNode::_radius);
  }
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GoToRandomPointInRadiusNode::_enemyController);
  }

  std::string ToString() const override;
  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  float _radius = 0;
  EnemyController* _enemyController = nullptr;
  Platform::Ref<Platform::NavAgent> _meshAgent;
};

}  // namespace Game::Enemy
