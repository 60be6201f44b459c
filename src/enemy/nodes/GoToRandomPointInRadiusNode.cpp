#include "enemy/nodes/GoToRandomPointInRadiusNode.h"

#include <cmath>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeText.h"
#include "enemy/nodes/NodeUnheard.h"
#include "enemy/nodes/NodeWalk.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

std::string GoToRandomPointInRadiusNode::ToString() const { return Node::ToString() + " Radius: " + NodeText(_radius); }

void GoToRandomPointInRadiusNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  _enemyController = nullptr;
  Node::Enter(controller, state, layer);
  if (!_enemyController) {
    PlayOnUnheard(controller);
    return;
  }
  EnemyView& view = _enemyController->View();
  const Platform::Vector3 here = view.transform().position();
  // Up to a hair past a full turn, so both ends of the circle can be drawn.
  const float angle = Platform::Random::Range(0.0f, 6.2832856f);
  _meshAgent = NodeWalk::Start(controller, view,
                               {here.x + std::sin(angle) * _radius, here.y, here.z + std::cos(angle) * _radius});
}

void GoToRandomPointInRadiusNode::Process() {
  if (NodeWalk::Arrived(_meshAgent)) NextNode();
}

void GoToRandomPointInRadiusNode::Dispose() {
  if (_enemyController) NodeWalk::Stop(_meshAgent, _enemyController->View());
}

void GoToRandomPointInRadiusNode::InjectWith(Injection::Injector& injector) { injector.Inject(this); }

}  // namespace Game::Enemy
