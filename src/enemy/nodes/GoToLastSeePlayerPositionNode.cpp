#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeUnheard.h"
#include "enemy/nodes/NodeWalk.h"

namespace Game::Enemy {

void GoToLastSeePlayerPositionNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  _enemyController = nullptr;
  Node::Enter(controller, state, layer);
  if (!_enemyController) {
    PlayOnUnheard(controller);
    return;
  }
  EnemyView& view = _enemyController->View();
  const Platform::Vector2 seen = _enemyController->LastSeePlayerPosition();
  _meshAgent = NodeWalk::Start(controller, view, {seen.x, 0, seen.y});
}

void GoToLastSeePlayerPositionNode::Process() {
  if (NodeWalk::Arrived(_meshAgent)) NextNode();
}

void GoToLastSeePlayerPositionNode::Dispose() {
  if (_enemyController) NodeWalk::Stop(_meshAgent, _enemyController->View());
}

void GoToLastSeePlayerPositionNode::InjectWith(Injection::Injector& injector) { injector.Inject(this); }

}  // namespace Game::Enemy
