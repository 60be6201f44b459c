#include "enemy/nodes/RotateByNode.h"

#include <cmath>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/NodeProgress.h"
#include "enemy/nodes/NodeText.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

std::string RotateByNode::ToString() const { return Node::ToString() + " Angle: " + NodeText(_angle); }

void RotateByNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  if (!EnterHeard(controller, state, layer, _enemyController)) return;
  _startAngle = controller.sceneObject().transform().localEulerAngles().y;
  _startTime = Platform::Time::time();
  // The size of the turn sets its duration, whichever way it goes; a signed duration would hold a
  // negative turn at its start for good.
  _time = std::fabs(_angle) / _enemyController->RotationSpeed();
  _enemyController->View().Walk();
}

void RotateByNode::Process() {
  float t = 0;
  if (!NodeProgress(_startTime, _time, t)) return;
  Controller()->sceneObject().transform().SetLocalEulerAngles({0, _startAngle + _angle * Platform::Mathf::Clamp01(t), 0});
  if (t >= 1) NextNode();
}

void RotateByNode::Dispose() {
  if (_enemyController) _enemyController->View().Idle();
}

void RotateByNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
