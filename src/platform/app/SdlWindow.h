#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/GlTarget.h"

struct SDL_Window;

namespace Platform {

class PointerRouter;
class SdlHaptics;

// The desktop window: resizable, with an OpenGL ES 3.0 context, drawn to its back buffer and
// shown at each Present (with vertical sync, so frames are paced evenly). Its events feed the
// pointer: the left mouse button, the first finger down, and the arrow keys or WASD.
class SdlWindow final : public GlTarget {
 public:
  // nullptr with `error` when no window or context can be made.
  static std::unique_ptr<SdlWindow> Create(const std::string& title, int width, int height, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool MakeCurrent() override;
  void DrawableSize(int& width, int& height) override;
  unsigned drawFramebuffer() const override { return 0; }
  unsigned readFramebuffer() const override { return 0; }
  void Present() override;

  // Takes the events that arrived since the last call. The pointer and keys go to `router` (none
  // when a script drives the pointer); a device plugged in or out refreshes `haptics`.
  void PumpEvents(PointerRouter* router, SdlHaptics* haptics);
  bool quitRequested() const { return _quit; }
  // False while minimised or hidden: the game stops advancing frames then.
  bool visible() const;
  // Sleeps until an event arrives or a short while passes (while the window is not visible).
  void WaitForEvents();
  const char* videoDriver() const;

 private:
  SdlWindow() = default;
  void ToPixels(float x, float y, float& px, float& py) const;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _quit = false;
  bool _ownsVideo = false;
  long long _finger = -1;  // the primary finger's id, -1 when none is down
};

}  // namespace Platform
