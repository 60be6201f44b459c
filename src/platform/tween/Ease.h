#pragma once

namespace Platform {

// Easing curves for tweens: progress in [0, 1] to eased progress, 0 at 0 and 1 at 1.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

float ApplyEase(Ease ease, float t);

}  // namespace Platform
