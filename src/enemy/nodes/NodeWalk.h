#pragma once

#include "enemy/EnemyView.h"
#include "platform/animation/Animator.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Game::Enemy {

// The walks of the go-to nodes over the navigation mesh, steered by the agent on the object that
// carries their animation controller (the one the enemy's own patrol steers too).
struct NodeWalk {
  static Platform::Ref<Platform::NavAgent> Start(Platform::Animator& controller, EnemyView& view,
                                                 const Platform::Vector3& destination) {
    Platform::Ref<Platform::NavAgent> agent(controller.sceneObject().GetComponent<Platform::NavAgent>());
    if (agent) {
      agent->SetDestination(destination);
      agent->SetIsStopped(false);
    }
    view.Walk();
    return agent;
  }

  // An enemy without an agent has nowhere to walk and is done at once.
  static bool Arrived(const Platform::Ref<Platform::NavAgent>& agent) {
    return !agent || (agent->remainingDistance() <= 0 && !agent->pathPending());
  }

  static void Stop(Platform::Ref<Platform::NavAgent>& agent, EnemyView& view) {
    if (agent) agent->SetIsStopped(true);
    agent = {};
    view.Idle();
  }
};

}  // namespace Game::Enemy
