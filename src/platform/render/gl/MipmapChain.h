#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The mipmap levels of an RGBA8 picture made on the processor. Each level halves the one above in
// both directions (a side of 1 stays 1); a texel is the rounded mean of its two upper texels'
// rounded mean and its two lower texels', which is what Mesa's GPU blit gives, so a picture looks
// the same as with glGenerateMipmap.
class MipmapChain {
 public:
  // Whether the chain applies: both sides powers of two (other sizes are left to the driver).
  static bool Fits(int width, int height);
  // The level below `rgba` (`width` x `height` texels, rows bottom first) into `out`; returns
  // out.data().
  static const uint8_t* Halve(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);
};

}  // namespace Platform
