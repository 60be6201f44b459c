#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/scene/Ref.h"

namespace Injection {
class Injector;
}

namespace Game::Enemy {

// One small task of an enemy's scripted routine, carried by a state of the animation controller on
// the enemy's object. Entering the state holds the controller (playback speed 0) and announces the
// node to the enemy's live state, which injects it and processes it every POST_TICK until it
// releases the controller (NextNode), which then plays on into the next state and its node.
class Node : public Platform::StateBehaviour {
 public:
  // The animator that entered the node's state.
  Platform::Animator* Controller() const { return _controller.Get(); }
  // Released: the controller's playback speed is above 0.
  bool IsCompleted() const;

  virtual std::string ToString() const;
  // Holds the controller and announces the node; each kind adds its own steps after this, most
  // through EnterHeard.
  virtual void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer);
  virtual void Dispose() = 0;
  virtual void Process() = 0;
  // Fills the node's marked fields through the enemy's injector, by the node's own kind (a kind
  // that enters through EnterHeard calls MarkHeard first).
  virtual void InjectWith(Injection::Injector& injector) = 0;

  void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) final {
    Enter(animator, state, layer);
  }

 protected:
  Node() = default;
  void NextNode();

  // The entry the kinds share. It forgets `injected` (only an injection made by this very entry
  // counts: with no live state listening the node is not injected, and what an earlier entry was
  // given may be gone), enters as Node::Enter does and tells whether the live state heard it, that
  // is injected the node meanwhile. An unheard node lets its state play on (see Node.cpp), and the
  // kind skips its own entry steps.
  template <class... Injected>
  bool EnterHeard(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer,
                  Injected&... injected) {
    ((injected = Injected{}), ...);
    Node::Enter(controller, state, layer);
    return HeardOrPlayOn(controller);
  }
  // Counts the entry under way as heard.
  void MarkHeard() { _heard = true; }

 private:
  bool HeardOrPlayOn(Platform::Animator& controller);

  Platform::Ref<Platform::Animator> _controller;
  bool _heard = false;
};

}  // namespace Game::Enemy
