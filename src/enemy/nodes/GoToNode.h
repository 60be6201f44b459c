#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Ref.h"

namespace Game::Enemy {

class EnemyController;

// The go-to kinds' one walk: over the navigation mesh to the destination the kind picks on entry,
// steered by the agent on the object that carries the animation controller (the one the enemy's
// own patrol steers too). The node lets go on arrival; an enemy without an agent has nowhere to
// walk and is done at once.
class GoToNode : public Node {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Protected(&GoToNode::_enemyController);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override;
  void Process() override;

 protected:
  GoToNode() = default;
  // Where this entry's walk goes; asked once per heard entry, with the node injected.
  virtual Platform::Vector3 PickDestination() = 0;

  EnemyController* _enemyController = nullptr;

 private:
  Platform::Ref<Platform::NavAgent> _meshAgent;
};

}  // namespace Game::Enemy
