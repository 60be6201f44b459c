#include "enemy/nodes/GoToRandomPointInRadiusNode.h"

#include <cmath>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeText.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

std::string GoToRandomPointInRadiusNode::ToString() const { return Node::ToString() + " Radius: " + NodeText(_radius); }

Platform::Vector3 GoToRandomPointInRadiusNode::PickDestination() {
  const Platform::Vector3 here = _enemyController->View().transform().position();
  // Up to a hair past a full turn, so both ends of the circle can be drawn.
  const float angle = Platform::Random::Range(0.0f, 6.2832856f);
  return {here.x + std::sin(angle) * _radius, here.y, here.z + std::cos(angle) * _radius};
}

void GoToRandomPointInRadiusNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
