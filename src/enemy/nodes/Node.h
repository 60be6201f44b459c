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
  // Holds the controller and announces the node; each kind adds its own steps after this.
  virtual void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer);
  virtual void Dispose() = 0;
  virtual void Process() = 0;
  // Fills the node's marked fields through the enemy's injector, by the node's own kind.
  virtual void InjectWith(Injection::Injector& injector) = 0;

  void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) final {
    Enter(animator, state, layer);
  }

 protected:
  Node() = default;
  void NextNode();

 private:
  Platform::Ref<Platform::Animator> _controller;
};

}  // namespace Game::Enemy
