#include "units/AnimationUnitView.h"

namespace Game {

void AnimationUnitView::Idle() { PlayAnimation(AnimationType::Idle); }

void AnimationUnitView::Walk() { PlayAnimation(AnimationType::Walk); }

void AnimationUnitView::Attack() {
  PlayAnimation(AnimationType::Attack);
  _animationType = AnimationType::Idle;
}

void AnimationUnitView::Die() { PlayAnimation(AnimationType::Died); }

void AnimationUnitView::PlayAnimation(AnimationType type) {
  if (type == _animationType) return;
  _animationType = type;
  const char* state = AnimationTypeName(type);
  Platform::Animator& animator = *_animator;
  animator.Play(state);
  // A second layer (the upper body's guard pose) follows the same state when it has one.
  if (animator.HasState(1, state)) animator.Play(state, 1);
  // The new pose shows in this very frame.
  animator.Update(0);
}

}  // namespace Game
