#pragma once

// The screen the game is shown on, in pixels: the window's drawable size on desktop, the offscreen
// target's size for screenshots, the scripted screen in headless runs. One display per process, so
// this is process state like the display itself; whoever owns the display sets it (the app, the
// renderer on a resize, tests), and everyone else reads it. Portrait 1080 x 1920 until then.
namespace Platform {

class Screen {
 public:
  static int width();
  static int height();
  // Width over height as a float division.
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sizes below one pixel are raised to one.
  static void SetSize(int width, int height);
};

}  // namespace Platform
