#include "enemy/nodes/AttackPlayerNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"

namespace Game::Enemy {

void AttackPlayerNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  // Only an injection made by this very entry counts: with no live state listening the node is
  // not injected, and a controller from an earlier entry may be gone.
  _enemyController = nullptr;
  TimeNode::Enter(controller, state, layer);
  if (_enemyController) _enemyController->View().Attack();
}

void AttackPlayerNode::InjectWith(Injection::Injector& injector) {
  _heard = true;
  injector.Inject(this);
}

}  // namespace Game::Enemy
