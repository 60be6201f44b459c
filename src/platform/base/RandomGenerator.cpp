/*
 * Steps a 64-bit linear state and scrambles the old state into 32 output bits; floats and ranges
 * are derived from that one stream, so the order of calls decides the results.
 */
#include "platform/base/RandomGenerator.h"

namespace Platform {

void RandomGenerator::Seed(uint64_t seed) {
  _state = 0;
  // The increment must be odd for the full period: seed 5 gives 11.
  _increment = (seed << 1u) | 1u;
  NextUInt();
  _state += seed;
  NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _increment;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift below 32 when the rotation is 0.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(NextUInt() >> 8u) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float a, float b) { return a + (b - a) * Value(); }

int RandomGenerator::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow an int.
  auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Scales the draw without a division: with a span of 10, a draw of 2^31 gives offset 5.
  return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32u));
}

}  // namespace Platform
