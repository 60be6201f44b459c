/*
 * Gives GoToNode's walk the last sighting as its destination, read once on entry, so a newer
 * sighting does not redirect a walk under way.
 */
#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"

namespace Game::Enemy {

Platform::Vector3 GoToLastSeePlayerPositionNode::PickDestination() {
  const Platform::Vector2 seen = _enemyController->LastSeePlayerPosition();
  return {seen.x, 0, seen.y};
}

void GoToLastSeePlayerPositionNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
