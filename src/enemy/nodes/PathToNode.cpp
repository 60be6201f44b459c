#include "enemy/nodes/PathToNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeText.h"
#include "enemy/nodes/NodeUnheard.h"

namespace Game::Enemy {

std::string PathToNode::ToString() const { return Node::ToString() + " Position: " + NodeText(_position); }

void PathToNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  _enemyController = nullptr;
  Node::Enter(controller, state, layer);
  if (!_enemyController) PlayOnUnheard(controller);
}

void PathToNode::InjectWith(Injection::Injector& injector) { injector.Inject(this); }

}  // namespace Game::Enemy
