#pragma once

#include "platform/animation/Animator.h"

namespace Game::Enemy {

// A node entered while no live state listens (before the enemy comes alive, or after it has been
// disposed) is neither injected nor processed. Held there it would stop the routine for good, and
// a level's animators enter their first states before its enemies come alive; so its state plays
// out at the normal speed instead, and the routine picks up at the first node entered once the
// enemy lives.
inline void PlayOnUnheard(Platform::Animator& controller) { controller.SetSpeed(1); }

}  // namespace Game::Enemy
