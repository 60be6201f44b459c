#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"

namespace Platform {

// Draws nothing: headless runs and tests take every step of the renderer but the GPU's.
class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool drawsPixels() const override { return false; }
  bool BeginFrame(int& width, int& height) override {
    width = Screen::width();
    height = Screen::height();
    return true;
  }
  void BeginCamera(const CameraSetup&) override {}
  void DrawMesh(const MeshDraw&) override {}
  void DrawQuads(const QuadDraw&) override {}
  void BeginOverlay(int, int) override {}
  void EndFrame() override {}
};

}  // namespace Platform
