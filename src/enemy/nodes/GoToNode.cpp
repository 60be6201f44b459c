/*
 * Runs a walk from entry to release: Enter asks the kind for a destination and sets the agent
 * going, Process polls the agent until it arrives, and Dispose stops it and returns the view to
 * idle.
 */
#include "enemy/nodes/GoToNode.h"

#include "enemy/EnemyController.h"
#include "enemy/EnemyView.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"

namespace Game::Enemy {

void GoToNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  if (!EnterHeard(controller, state, layer, _enemyController)) return;
  const Platform::Vector3 destination = PickDestination();
  _meshAgent = Platform::Ref<Platform::NavAgent>(controller.sceneObject().GetComponent<Platform::NavAgent>());
  if (_meshAgent) {
    _meshAgent->SetDestination(destination);
    _meshAgent->SetIsStopped(false);
  }
  _enemyController->View().Walk();
}

void GoToNode::Process() {
  // With a path still pending, no remaining distance does not yet count as arrival.
  if (!_meshAgent || (_meshAgent->remainingDistance() <= 0 && !_meshAgent->pathPending())) NextNode();
}

void GoToNode::Dispose() {
  if (!_enemyController) return;
  if (_meshAgent) _meshAgent->SetIsStopped(true);
  _meshAgent = {};
  _enemyController->View().Idle();
}

}  // namespace Game::Enemy
