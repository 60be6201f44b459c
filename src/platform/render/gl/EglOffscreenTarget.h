#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/GlTarget.h"

namespace Platform {

// An OpenGL ES 3.0 context with no window and no display: EGL's surfaceless platform (Mesa), or a
// small pbuffer on the default display where that is missing. Draws into a 4x multisampled
// framebuffer of a fixed size and resolves it at each Present, so screenshots and the pixel tests
// run in CI.
class EglOffscreenTarget final : public GlTarget {
 public:
  // nullptr with `error` when no offscreen context can be made on this machine.
  static std::unique_ptr<EglOffscreenTarget> Create(int width, int height, std::string& error);
  ~EglOffscreenTarget() override;

  bool MakeCurrent() override;
  void DrawableSize(int& width, int& height) override {
    width = _width;
    height = _height;
  }
  unsigned drawFramebuffer() const override { return _drawFramebuffer; }
  unsigned readFramebuffer() const override { return _resolveFramebuffer; }
  // The multisample resolve waits until the frame is read: a software driver spends several
  // milliseconds on each one, and a tool reads only the last of hundreds of frames.
  void Present() override { _unresolved = true; }
  void PrepareRead() override;

 private:
  EglOffscreenTarget() = default;
  bool CreateFramebuffers(std::string& error);
  void DeleteFramebuffers();

  void* _display = nullptr;
  void* _context = nullptr;
  void* _surface = nullptr;
  int _width = 0;
  int _height = 0;
  int _samples = 4;
  unsigned _drawFramebuffer = 0;
  unsigned _resolveFramebuffer = 0;
  unsigned _colorBuffer = 0;
  unsigned _depthBuffer = 0;
  unsigned _resolveColor = 0;
  // With OpenGL ES 3.1: the multisample frame as a texture, and the program that resolves it.
  unsigned _colorTexture = 0;
  unsigned _resolveProgram = 0;
  unsigned _resolveVao = 0;
  bool _unresolved = false;
};

}  // namespace Platform
