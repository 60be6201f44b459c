#include "enemy/nodes/RotateToBasePointNode.h"

#include <cmath>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

void RotateToBasePointNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  if (!EnterHeard(controller, state, layer, _enemyController)) return;
  EnemyView& view = _enemyController->View();
  _startAngle = controller.sceneObject().transform().localEulerAngles().y;
  _startTime = Platform::Time::time();
  _time = std::fabs(Platform::Mathf::DeltaAngle(_startAngle, view.StartRotation())) / _enemyController->RotationSpeed();
  view.Walk();
}

void RotateToBasePointNode::Process() {
  if (!_enemyController) return;
  EnemyView& view = _enemyController->View();
  const float t = _time > 0 ? (Platform::Time::time() - _startTime) / _time : 0;
  // Facing the start heading already: nothing is written, so nothing else's turn is undone.
  if (_time > 0)
    Controller()->sceneObject().transform().SetLocalEulerAngles(
        {0, Platform::Mathf::LerpAngle(_startAngle, view.StartRotation(), t), 0});
  // Arrived. Restarting the routine has no behaviour yet, so the enemy is kept at its start heading.
  if (t >= 1 || !(_time > 0)) view.RestartNodes();
}

void RotateToBasePointNode::Dispose() {
  if (_enemyController) _enemyController->View().Idle();
}

void RotateToBasePointNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
