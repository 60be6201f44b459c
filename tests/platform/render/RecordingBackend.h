#pragma once

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"

namespace TestSupport {

// A backend that remembers what it was asked to draw in the last frame.
class RecordingBackend final : public Platform::RenderBackend {
 public:
  const char* name() const override { return "recording"; }
  bool BeginFrame(int& width, int& height) override {
    meshes.clear();
    quadDraws.clear();
    quadVertices.clear();
    cameras = 0;
    width = Platform::Screen::width();
    height = Platform::Screen::height();
    return true;
  }
  void BeginCamera(const Platform::CameraSetup&) override { ++cameras; }
  void DrawMesh(const Platform::MeshDraw& draw) override { meshes.push_back(draw.mesh); }
  void DrawQuads(const Platform::QuadDraw& draw) override {
    quadDraws.push_back(draw.quadCount);
    quadVertices.insert(quadVertices.end(), draw.vertices, draw.vertices + draw.quadCount * 4);
  }
  void BeginOverlay(int, int) override {}
  void EndFrame() override {}

  bool Drew(const Platform::Mesh* mesh) const {
    for (const Platform::Mesh* drawn : meshes)
      if (drawn == mesh) return true;
    return false;
  }

  std::vector<const Platform::Mesh*> meshes;
  std::vector<std::size_t> quadDraws;
  std::vector<Platform::QuadVertex> quadVertices;
  int cameras = 0;
};

}  // namespace TestSupport
