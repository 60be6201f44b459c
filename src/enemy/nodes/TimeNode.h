#pragma once

#include <string>

#include "enemy/nodes/Node.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace Game::Enemy {

// Waits `_time` seconds of game time, then lets the routine go on.
class TimeNode : public Node {
 public:
  // A template so that the kinds built on a wait list `_time` as their own field too.
  template <class T>
  static void Fields(Platform::StateBehaviourFieldList<T>& f) {
    f("_time", &TimeNode::_time);
  }

  std::string ToString() const override;
  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override {}
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 protected:
  // EnterHeard, and the wait starts; for the kinds built on a wait too.
  template <class... Injected>
  bool EnterWait(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer,
                 Injected&... injected) {
    const bool heard = EnterHeard(controller, state, layer, injected...);
    StartWait();
    return heard;
  }
  // Called once when the wait is over, just before the node lets go.
  virtual void Completed() {}

  float _time = 0;
  float _endTime = 0;

 private:
  void StartWait();
};

}  // namespace Game::Enemy
