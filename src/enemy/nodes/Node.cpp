#include "enemy/nodes/Node.h"

#include <typeinfo>

#include "core/injection/TypeName.h"
#include "enemy/EnemyView.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"

namespace Game::Enemy {

namespace {
// Playback fast enough that a released state plays to its end within the controller's next update.
constexpr float kReleasedSpeed = 10000;
}  // namespace

bool Node::IsCompleted() const { return _controller && _controller->speed() > 0; }

std::string Node::ToString() const {
  std::string name = Injection::TypeName(typeid(*this));
  const std::size_t scope = name.rfind("::");
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return "(" + name + ")";
}

void Node::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo&, int) {
  _heard = false;
  _controller = Platform::Ref<Platform::Animator>(controller);
  // Held: no exit-time transition can leave the state while the node works.
  controller.SetSpeed(0);
  // The live state listening there disposes the node before this one, makes this one current and
  // injects it before the kind's own entry steps go on.
  if (EnemyView* view = controller.sceneObject().GetComponent<EnemyView>()) view->FireNodeEnter(this);
}

bool Node::HeardOrPlayOn(Platform::Animator& controller) {
  // A node entered while no live state listens (before the enemy comes alive, or after it has been
  // disposed) is neither injected nor processed. Held there it would stop the routine for good, and
  // a level's animators enter their first states before its enemies come alive; so its state plays
  // out at the normal speed instead, and the routine picks up at the first node entered once the
  // enemy lives.
  if (!_heard) controller.SetSpeed(1);
  return _heard;
}

void Node::NextNode() {
  if (_controller) _controller->SetSpeed(kReleasedSpeed);
}

}  // namespace Game::Enemy
