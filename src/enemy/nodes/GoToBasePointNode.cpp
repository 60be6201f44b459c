/*
 * Gives GoToNode's walk the enemy's start position as its destination: the stored y becomes world
 * z, and the height is 0.
 */
#include "enemy/nodes/GoToBasePointNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"

namespace Game::Enemy {

Platform::Vector3 GoToBasePointNode::PickDestination() {
  const Platform::Vector2 start = _enemyController->View().StartPosition();
  return {start.x, 0, start.y};
}

void GoToBasePointNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
