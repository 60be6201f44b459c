/*
 * Turns an animation type into the state name handed to the animator; an unlisted value falls back
 * to "Idle".
 */
#include "units/AnimationType.h"

namespace Game {

const char* AnimationTypeName(AnimationType type) {
  switch (type) {
    case AnimationType::Idle:
      return "Idle";
    case AnimationType::Walk:
      return "Walk";
    case AnimationType::Attack:
      return "Attack";
    case AnimationType::Died:
      return "Died";
  }
  return "Idle";
}

}  // namespace Game
