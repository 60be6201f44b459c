#pragma once

#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

// Flags: what extra buffers a camera keeps for shaders.
enum DepthTextureMode : int { kDepthTextureNone = 0, kDepthTextureDepth = 1, kDepthTextureDepthNormals = 2 };

// A perspective view from its object along the object's forward axis, over the whole screen.
// Draws the renderers whose object's layer is in `cullingMask`; cameras draw in `depth` order.
class Camera final : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int cullingMask = -1;  // every layer
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
  float depth = 0.0f;
  // The game scene marks its main camera (the one Camera::main() returns).
  bool isMain = false;
  int depthTextureMode = kDepthTextureNone;

  // The first enabled camera marked `isMain` on an active object, in scene order, or nullptr.
  static Camera* main();

  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u); }

  // Screen pixels (origin bottom-left) of a world point; z is its distance in front of the camera
  // in world units (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The world point at screen pixel (x, y) and z world units in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World to camera space (+Z forward, left-handed like the world; scale ignored).
  Matrix4x4 worldToCameraMatrix() const;
  // Camera space to OpenGL clip space: the one place the handedness changes, through w = +z.
  Matrix4x4 projectionMatrix() const;

  static void Fields(FieldList<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("cullingMask", &Camera::cullingMask)("clearFlags", &Camera::clearFlags)(
        "backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth)("isMain", &Camera::isMain)(
        "depthTextureMode", &Camera::depthTextureMode);
  }

  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
};

}  // namespace Platform
