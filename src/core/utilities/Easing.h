#pragma once

namespace Game::Utils {

// Easing curves from 0 to 1 over k in [0, 1]; k is not clamped.
struct Easing {
  struct Quartic {
    static float In(float k) { return k * k * k * k; }
    static float InOut(float k) {
      float m = k * 2;
      if (m < 1) return 0.5f * m * m * m * m;
      float n = m - 2;
      return -0.5f * (n * n * n * n - 2);
    }
  };
  struct Sinusoidal {
    static float Out(float k);
  };
  struct Exponential {
    static float Out(float k);
  };
};

}  // namespace Game::Utils
