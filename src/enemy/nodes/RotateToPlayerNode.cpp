/*
 * Turns the enemy's view a limited step per Process call toward the last sighting, on top of the
 * inherited wait; without an enemy controller only the wait runs.
 */
#include "enemy/nodes/RotateToPlayerNode.h"

#include <cmath>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "units/GameManager.h"

namespace Game::Enemy {

void RotateToPlayerNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  EnterWait(controller, state, layer, _gameManager, _enemyController);
}

void RotateToPlayerNode::Process() {
  // The wait may end here; the turn of this frame still happens.
  TimeNode::Process();
  if (!_enemyController) return;
  const Platform::Vector2 position = _enemyController->Position();
  const Platform::Vector2 seen = _enemyController->LastSeePlayerPosition();
  // A heading with 0 at +y and 90 at +x: a player seen straight along +x gives atan2(0, -1), 180
  // degrees, so a target of 90; one straight along +y gives 360, the same heading as 0.
  const float target = 270.0f - 57.29578f * std::atan2(position.y - seen.y, position.x - seen.x);
  EnemyView& view = _enemyController->View();
  const float maxTurn = _enemyController->RotationSpeed() * Platform::Time::deltaTime();
  const float turn = Platform::Mathf::Clamp(Platform::Mathf::DeltaAngle(view.Rotation(), target), -maxTurn, maxTurn);
  view.SetRotation(view.Rotation() + turn);
}

void RotateToPlayerNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
