#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/UiDrawList.h"

namespace Platform {

class Material;
class Mesh;
class Texture;

// A corner of a batched quad: sprites, particles, blob shadows, text and the UI.
struct QuadVertex {
  Vector3 position;
  Vector2 uv;
  uint32_t color;  // RGBA8, red in the lowest byte

  static uint32_t Pack(const Color& c);
};

struct CameraSetup {
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  int width = 0;
  int height = 0;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  // Towards the light, world space, unit length.
  Vector3 toLight = Vector3::Up();
  Color lightColor = Color::Black();
  Color ambient = Color(0.5f, 0.5f, 0.5f, 1.0f);
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  Matrix4x4 modelViewProjection;
  // Normals take the inverse transpose of `model` (non-uniform scale); a backend that shades
  // works it out itself, so one that draws nothing pays nothing for it.
};

// Quads (four corners each, in the order bottom-left, bottom-right, top-right, top-left) drawn
// with one texture and alpha blending; world quads are depth-tested without writing depth,
// overlay quads are in screen pixels over everything, clipped to `clip`.
struct QuadDraw {
  const QuadVertex* vertices = nullptr;
  std::size_t quadCount = 0;
  const Texture* texture = nullptr;  // nullptr: white
  bool overlay = false;
  ScreenRect clip = UiDrawList::kNoClip;
};

// The graphics API under the renderer. The renderer walks the scene, culls, sorts and batches; a
// backend only executes, so the null backend (headless runs) sees the same calls as the GL one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // False for a backend that draws nothing: what only pixels need (glyph images) is then skipped.
  virtual bool drawsPixels() const { return true; }
  // The target's size in pixels for this frame; false when nothing can be drawn now.
  virtual bool BeginFrame(int& width, int& height) = 0;
  virtual void BeginCamera(const CameraSetup& camera) = 0;
  virtual void DrawMesh(const MeshDraw& draw) = 0;
  virtual void DrawQuads(const QuadDraw& draw) = 0;
  // Pixel space over the whole target, no depth.
  virtual void BeginOverlay(int width, int height) = 0;
  virtual void EndFrame() = 0;
  // The last finished frame as RGBA8 rows from the top; false when the backend keeps no pixels.
  virtual bool ReadPixels(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
};

}  // namespace Platform
