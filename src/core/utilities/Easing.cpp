#include "core/utilities/Easing.h"

#include <cmath>
#include <numbers>

namespace Game::Utils {

float Easing::Sinusoidal::Out(float k) { return std::sin(k * std::numbers::pi_v<float> / 2); }

// Exactly 1 at the end, where the formula alone would stop just short of it.
float Easing::Exponential::Out(float k) { return k == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * k); }

}  // namespace Game::Utils
