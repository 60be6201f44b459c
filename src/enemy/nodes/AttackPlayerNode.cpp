/*
 * Adds an attack to the timed wait of TimeNode: EnterWait runs first, and the view's attack starts
 * only if that call returns true.
 */
#include "enemy/nodes/AttackPlayerNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"

namespace Game::Enemy {

void AttackPlayerNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  if (EnterWait(controller, state, layer, _enemyController)) _enemyController->View().Attack();
}

void AttackPlayerNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
