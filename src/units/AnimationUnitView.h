#pragma once

#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "units/AnimationType.h"
#include "units/UnitView.h"

namespace Game {

// A unit that animates: the player and the enemies. Every change of animation goes through one
// path, which never restarts a state that was the last one asked for.
class AnimationUnitView : public UnitView {
 public:
  bool IsDied() const { return _animationType == AnimationType::Died; }

  virtual void Idle();
  void Walk();
  // Plays the attack and then records Idle without playing it: the return to idle belongs to the
  // controller's own transitions, and a following Attack plays again.
  virtual void Attack();
  virtual void Die();

  // Where the level designer placed the unit; recorded once when the level scene is created.
  Platform::Vector2 StartPosition() const { return _startPosition; }
  void SetStartPosition(const Platform::Vector2& value) { _startPosition = value; }
  float StartRotation() const { return _startRotation; }
  void SetStartRotation(float value) { _startRotation = value; }

  AnimationType animationType() const { return _animationType; }
  Platform::Animator* animator() const { return _animator.Get(); }

 protected:
  AnimationUnitView() = default;

  template <class T>
  static void AnimationUnitViewFields(Platform::FieldList<T>& f) {
    f("_animator", &AnimationUnitView::_animator);
  }

  Platform::Ref<Platform::Animator> _animator;
  AnimationType _animationType = AnimationType::Idle;

 private:
  void PlayAnimation(AnimationType type);

  Platform::Vector2 _startPosition;
  float _startRotation = 0;
};

}  // namespace Game
