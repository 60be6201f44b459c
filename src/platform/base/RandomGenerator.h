#pragma once

#include <cstdint>

namespace Platform {

// PCG32 (O'Neill): small, fast, and identical on every platform, so a seeded run repeats exactly
// on desktop, in the browser and in tests.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextUInt();

  // In [0, 1], both ends included.
  float Value();
  // In [a, b], both ends included.
  float Range(float a, float b);
  // In [a, b), b excluded; a when the range is empty.
  int Range(int a, int b);

 private:
  uint64_t _state = 0;
  uint64_t _increment = 0;
};

}  // namespace Platform
