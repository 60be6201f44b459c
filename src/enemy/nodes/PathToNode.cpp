/*
 * Holds the controller once its entry is heard, since nothing here calls NextNode; an unheard
 * entry still plays on, because EnterHeard itself sets the speed back to 1.
 */
#include "enemy/nodes/PathToNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeText.h"

namespace Game::Enemy {

std::string PathToNode::ToString() const { return Node::ToString() + " Position: " + NodeText(_position); }

void PathToNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  EnterHeard(controller, state, layer, _enemyController);
}

void PathToNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
