#include "enemy/nodes/GoToBasePointNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeUnheard.h"
#include "enemy/nodes/NodeWalk.h"

namespace Game::Enemy {

void GoToBasePointNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  _enemyController = nullptr;
  Node::Enter(controller, state, layer);
  if (!_enemyController) {
    PlayOnUnheard(controller);
    return;
  }
  EnemyView& view = _enemyController->View();
  const Platform::Vector2 start = view.StartPosition();
  _meshAgent = NodeWalk::Start(controller, view, {start.x, 0, start.y});
}

void GoToBasePointNode::Process() {
  if (NodeWalk::Arrived(_meshAgent)) NextNode();
}

void GoToBasePointNode::Dispose() {
  if (_enemyController) NodeWalk::Stop(_meshAgent, _enemyController->View());
}

void GoToBasePointNode::InjectWith(Injection::Injector& injector) { injector.Inject(this); }

}  // namespace Game::Enemy
