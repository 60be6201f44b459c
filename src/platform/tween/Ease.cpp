/*
 * Maps a tween's progress to eased progress; clamping first makes anything outside [0, 1] give an
 * end value.
 */
#include "platform/tween/Ease.h"

namespace Platform {

float ApplyEase(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::InOutQuad:
      // The halves meet at t = 0.5, where both give 0.5.
      return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
  }
  return t;
}

}  // namespace Platform
