#pragma once

namespace Platform {

// Where the GL renderer draws: a window's back buffer or an offscreen framebuffer. Owns the GL
// context.
class GlTarget {
 public:
  virtual ~GlTarget() = default;
  virtual bool MakeCurrent() = 0;
  // The size in pixels of what is drawn this frame.
  virtual void DrawableSize(int& width, int& height) = 0;
  // The framebuffer to draw into (0 for a window) and the one that holds the finished frame.
  virtual unsigned drawFramebuffer() const = 0;
  virtual unsigned readFramebuffer() const = 0;
  // Called when a frame is finished: resolve, swap.
  virtual void Present() = 0;
  // Before `readFramebuffer()` is read: a target that resolves a frame only once it is read (an
  // offscreen one, whose frames are mostly never read) does it here.
  virtual void PrepareRead() {}
};

}  // namespace Platform
