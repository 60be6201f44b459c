/*
 * Holds the display size in two file-local integers.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace Platform {

namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  // At least 1, so aspect() never divides by zero: SetSize(0, 0) stores 1 by 1.
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}

}  // namespace Platform
