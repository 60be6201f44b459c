/*
 * Halves an RGBA8 picture one mipmap level at a time on the processor: a caller checks Fits once,
 * then feeds each result of Halve back in with the halved sides.
 */
#include "platform/render/gl/MipmapChain.h"

#include <algorithm>
#include <cstddef>

namespace Platform {

namespace {

bool PowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

}  // namespace

bool MipmapChain::Fits(int width, int height) { return PowerOfTwo(width) && PowerOfTwo(height); }

// `rgba` must not point into `out`, which is resized before the first texel is read.
const uint8_t* MipmapChain::Halve(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
  const int halfWidth = std::max(1, width / 2);
  const int halfHeight = std::max(1, height / 2);
  out.resize(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Where a side is already 1, its two texels are the same one.
  const std::size_t right = width > 1 ? 4 : 0;
  const std::size_t up = height > 1 ? row : 0;
  uint8_t* to = out.data();
  for (int y = 0; y < halfHeight; ++y) {
    const uint8_t* lower = rgba + static_cast<std::size_t>(height > 1 ? 2 * y : y) * row;
    for (int x = 0; x < halfWidth; ++x) {
      const uint8_t* at = lower + static_cast<std::size_t>(width > 1 ? 2 * x : x) * 4;
      for (int channel = 0; channel < 4; ++channel) {
        // Each of the two steps rounds halves up, so the result can exceed the plain mean: 10 and
        // 13 give 12, 0 and 1 give 1, and those give 7, where the mean of all four is 6.
        const int bottom = (at[channel] + at[right + channel] + 1) >> 1;
        const int top = (at[up + channel] + at[up + right + channel] + 1) >> 1;
        *to++ = static_cast<uint8_t>((bottom + top + 1) >> 1);
      }
    }
  }
  return out.data();
}

}  // namespace Platform
