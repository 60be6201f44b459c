#pragma once

#include "platform/math/Color.h"

namespace Misc {

struct ColorExtension {
  // The colour with its alpha replaced.
  static Platform::Color SetA(Platform::Color color, float value) {
    color.a = value;
    return color;
  }
};

}  // namespace Misc
