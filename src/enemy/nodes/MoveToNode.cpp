/*
 * Moves the enemy by interpolating between two fixed points over time: Enter records the start,
 * the clock and the duration, and Process places the object from these on each call, so changes
 * made to its position in between are overwritten.
 */
#include "enemy/nodes/MoveToNode.h"

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeProgress.h"
#include "enemy/nodes/NodeText.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

std::string MoveToNode::ToString() const { return Node::ToString() + " Position: " + NodeText(_position); }

void MoveToNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  if (!EnterHeard(controller, state, layer, _enemyController)) return;
  _startPosition = controller.sceneObject().transform().position();
  _startTime = Platform::Time::time();
  // From (0, 0, 0) to (3, 0, 4) at speed 2 the walk takes 5 / 2 = 2.5 seconds, so after 1 second t
  // is 0.4.
  _time = Platform::Vector3::Distance(_startPosition, _position) / _enemyController->Speed();
  _enemyController->View().Walk();
}

void MoveToNode::Process() {
  float t = 0;
  if (!NodeProgress(_startTime, _time, t)) return;
  Controller()->sceneObject().transform().SetPosition(
      Platform::Vector3::Lerp(_startPosition, _position, t));
  if (t >= 1) NextNode();
}

void MoveToNode::Dispose() {
  if (_enemyController) _enemyController->View().Idle();
}

void MoveToNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
