#include "enemy/nodes/TimeNode.h"

#include "core/injection/Injector.h"
#include "enemy/nodes/NodeText.h"
#include "platform/time/Time.h"

namespace Game::Enemy {

std::string TimeNode::ToString() const { return Node::ToString() + " Time: " + NodeText(_time); }

void TimeNode::Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) {
  EnterWait(controller, state, layer);
}

void TimeNode::StartWait() { _endTime = Platform::Time::time() + _time; }

void TimeNode::Process() {
  // Strictly later: a wait of 0 ends at the first frame after its entry, never in the same instant.
  if (Platform::Time::time() > _endTime) {
    Completed();
    NextNode();
  }
}

void TimeNode::InjectWith(Injection::Injector& injector) {
  MarkHeard();
  injector.Inject(this);
}

}  // namespace Game::Enemy
