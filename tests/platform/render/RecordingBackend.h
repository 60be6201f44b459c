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
    draws.clear();
    quadDraws.clear();
    overlayVertices.clear();
    overlayTextures.clear();
    quadVertices.clear();
    cameras = 0;
    width = Platform::Screen::width();
    height = Platform::Screen::height();
    return true;
  }
  void BeginCamera(const Platform::CameraSetup& setup) override {
    ++cameras;
    viewProjection = setup.viewProjection;
  }
  void DrawMesh(const Platform::MeshDraw& draw) override {
    meshes.push_back(draw.mesh);
    draws.push_back(draw);
  }
  void DrawQuads(const Platform::QuadDraw& draw) override {
    quadDraws.push_back(draw.quadCount);
    quadVertices.insert(quadVertices.end(), draw.vertices, draw.vertices + draw.quadCount * 4);
    if (!draw.overlay) return;
    overlayVertices.insert(overlayVertices.end(), draw.vertices, draw.vertices + draw.quadCount * 4);
    overlayTextures.insert(overlayTextures.end(), draw.quadCount, draw.texture);
  }
  void BeginOverlay(int, int) override {}
  void EndFrame() override {}

  bool Drew(const Platform::Mesh* mesh) const {
    for (const Platform::Mesh* drawn : meshes)
      if (drawn == mesh) return true;
    return false;
  }

  // The last mesh draw of `mesh` this frame, or nullptr.
  const Platform::MeshDraw* DrawOf(const Platform::Mesh* mesh) const {
    for (auto at = draws.rbegin(); at != draws.rend(); ++at)
      if (at->mesh == mesh) return &*at;
    return nullptr;
  }

  std::vector<const Platform::Mesh*> meshes;
  std::vector<Platform::MeshDraw> draws;
  std::vector<std::size_t> quadDraws;
  std::vector<Platform::QuadVertex> quadVertices;
  std::vector<Platform::QuadVertex> overlayVertices;  // the UI's
  std::vector<const Platform::Texture*> overlayTextures;  // one per UI quad
  Platform::Matrix4x4 viewProjection;  // the last camera's
  int cameras = 0;
};

}  // namespace TestSupport
