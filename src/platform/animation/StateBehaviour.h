#pragma once

#include "platform/scene/Object.h"

namespace Platform {

class Animator;
class AnimatorStateInfo;
class StateBehaviourType;

// Code attached to a state of an animation controller asset, with serialised fields set in the
// asset. Every Animator running the controller has its own instances, made and destroyed with it;
// a Ref to one reads empty once its animator is gone.
class StateBehaviour : public Object {
 public:
  // Called once each time the state is entered, in the order the state lists its behaviours. An
  // update at high playback speed may enter several states; each entry is reported in turn.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

  const StateBehaviourType* type() const { return _type; }

 protected:
  StateBehaviour() = default;

 private:
  friend class StateBehaviourType;
  const StateBehaviourType* _type = nullptr;
};

}  // namespace Platform
