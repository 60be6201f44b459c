#pragma once

namespace Game {

// The animation states units request. The names are also the states of the animation controllers.
enum class AnimationType { Idle = 0, Walk = 1, Attack = 2, Died = 3 };

// "Idle", "Walk", "Attack" or "Died".
const char* AnimationTypeName(AnimationType type);

}  // namespace Game
