#pragma once

#include "platform/time/Time.h"

namespace Game::Enemy {

// How far a task begun at `startTime` and lasting `duration` seconds of game time has come: 0 at
// its start, 1 or more once done. False for a task of no duration while the clock still reads its
// start: it has neither begun nor ended, and nothing may be written for it yet.
inline bool NodeProgress(float startTime, float duration, float& progress) {
  const float elapsed = Platform::Time::time() - startTime;
  if (duration > 0) {
    progress = elapsed / duration;
    return true;
  }
  if (!(elapsed > 0)) return false;
  progress = 1;
  return true;
}

}  // namespace Game::Enemy
