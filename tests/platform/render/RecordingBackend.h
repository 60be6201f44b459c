/*
 * Stands in for a real renderer in tests by storing draw requests in plain vectors instead of
 * drawing them. Starting a frame empties the vectors, the draw calls append to them in call order,
 * and ending a frame leaves them alone, so a test reads them after the frame and before the next
 * one starts. A separate comparison takes two such recordings and reports the first difference it
 * finds as a gtest result.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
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
    // viewProjection is not reset here, so while cameras is 0 it still holds the matrix of an
    // earlier frame.
    cameras = 0;
    // The size comes from Screen, so a test picks the frame's size with Screen::SetSize.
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
    // Four vertices per quad are copied out: a draw of 3 quads appends 12, and the recording does
    // not depend on the caller's buffer afterwards.
    quadVertices.insert(quadVertices.end(), draw.vertices, draw.vertices + draw.quadCount * 4);
    if (!draw.overlay) return;
    overlayVertices.insert(overlayVertices.end(), draw.vertices, draw.vertices + draw.quadCount * 4);
    // The texture is repeated for each quad, so overlay quad i has overlayTextures[i] and the
    // vertices from 4 * i to 4 * i + 3.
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
    // Searching from the back finds the latest draw first. The pointer returned leads into draws,
    // so the next DrawMesh or BeginFrame can invalidate it.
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

// Whether two recordings of one frame asked for the same drawing: the same meshes with the same
// materials and matrices in the same order, and the same quads, bit for bit.
inline ::testing::AssertionResult SameDrawing(const RecordingBackend& kept, const RecordingBackend& fresh) {
  if (kept.cameras != fresh.cameras)
    return ::testing::AssertionFailure() << kept.cameras << " cameras against " << fresh.cameras;
  if (kept.draws.size() != fresh.draws.size())
    return ::testing::AssertionFailure() << kept.draws.size() << " mesh draws against " << fresh.draws.size();
  for (std::size_t i = 0; i < kept.draws.size(); ++i) {
    const Platform::MeshDraw& a = kept.draws[i];
    const Platform::MeshDraw& b = fresh.draws[i];
    // Meshes and materials are compared by address, so both recordings must come from the same
    // live objects. The matrices are compared by bytes, so even 0.0 against -0.0 counts as a
    // difference.
    if (a.mesh != b.mesh || a.material != b.material ||
        std::memcmp(&a.model, &b.model, sizeof(Platform::Matrix4x4)) != 0 ||
        std::memcmp(&a.modelViewProjection, &b.modelViewProjection, sizeof(Platform::Matrix4x4)) != 0)
      return ::testing::AssertionFailure() << "mesh draw " << i << " differs ('" << a.mesh->name() << "' against '"
                                           << b.mesh->name() << "')";
  }
  // Batch sizes are compared apart from the vertices: batches of 2 and 1 quads differ from one of
  // 3, though both hold 12 vertices.
  if (kept.quadDraws != fresh.quadDraws) return ::testing::AssertionFailure() << "the quad batches differ";
  // Sizes are checked first so that memcmp stays inside both buffers, and empty vectors skip it
  // because their data() may be null.
  if (kept.quadVertices.size() != fresh.quadVertices.size() ||
      (!kept.quadVertices.empty() && std::memcmp(kept.quadVertices.data(), fresh.quadVertices.data(),
                                                 kept.quadVertices.size() * sizeof(Platform::QuadVertex)) != 0))
    return ::testing::AssertionFailure() << "the quads differ";
  return ::testing::AssertionSuccess();
}

}  // namespace TestSupport
