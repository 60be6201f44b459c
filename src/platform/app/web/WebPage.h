#pragma once

namespace Platform {

// The page around the game's canvas. Install keeps the browser's own gestures off the game
// (scrolling, pinch and double-tap zoom, pull-to-refresh, the long-press menu) and reports the
// page being hidden or shown, and its last moment (pagehide), to `onShown` and `onLeaving`.
class WebPage {
 public:
  using ShownCallback = void (*)(bool shown);
  using LeavingCallback = void (*)();
  static void Install(ShownCallback onShown, LeavingCallback onLeaving);
  static bool hidden();

  // Marks, once, the first frame a player can act on (for the page's load measure).
  static void MarkInteractive();

  // Called from the page's script.
  static void VisibilityChanged(bool shown);
  static void Leaving();
};

}  // namespace Platform
