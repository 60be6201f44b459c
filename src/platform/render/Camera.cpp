#include "platform/render/Camera.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {

// Every camera, switched on or not, in scene order.
void FindCameras(SceneObject& object, std::vector<Ref<Camera>>& out) {
  for (const auto& component : object.components())
    if (auto* camera = dynamic_cast<Camera*>(component.get())) out.emplace_back(camera);
  for (Transform* child : object.transform().children()) FindCameras(child->sceneObject(), out);
}

// The cameras as last found, while nothing was made, destroyed, moved between parents, enabled or
// disabled since (the engine's structure count): asked every frame (the health bar, footprints),
// the answer is then the first of them switched on and marked main, without a walk of the scenes.
struct FoundCameras {
  const Engine* engine = nullptr;
  uint64_t structureVersion = 0;
  std::vector<Ref<Camera>> cameras;
};
FoundCameras sFound;

}  // namespace

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  // A camera found before that is gone means another engine, or a missed change: look again. So
  // does an empty list, which no destroyed camera could tell apart from another engine's.
  bool found = sFound.engine == &engine && sFound.structureVersion == engine.structureVersion() && !sFound.cameras.empty();
  for (std::size_t i = 0; found && i < sFound.cameras.size(); ++i) found = static_cast<bool>(sFound.cameras[i]);
  if (!found) {
    sFound.cameras.clear();
    for (SceneObject* root : engine.keptAcrossScenes().rootObjects()) FindCameras(*root, sFound.cameras);
    for (const auto& scene : engine.loadedScenes()) {
      if (!scene->live()) continue;
      for (SceneObject* root : scene->rootObjects()) FindCameras(*root, sFound.cameras);
    }
    sFound.engine = &engine;
    sFound.structureVersion = engine.structureVersion();
  }
  for (const Ref<Camera>& camera : sFound.cameras)
    if (camera->isMain && camera->enabled() && camera->sceneObject().activeInHierarchy()) return camera.Get();
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::kDeg2Rad * 0.5f);
  Matrix4x4 p = Matrix4x4::Zero();
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  // Depth: z = near maps to -1 and z = far to +1, with w = +z (camera space looks along +Z).
  p(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  p(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  p(3, 2) = 1.0f;
  return p;
}

Matrix4x4 Camera::projectionMatrix() const {
  return Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Matrix4x4 p = projectionMatrix();
  const float w = view.z;
  if (std::fabs(w) < 1e-12f) return {pixelWidth() * 0.5f, pixelHeight() * 0.5f, 0.0f};
  const float ndcX = (p(0, 0) * view.x) / w;
  const float ndcY = (p(1, 1) * view.y) / w;
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Matrix4x4 p = projectionMatrix();
  const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const Vector3 view(ndcX * screen.z / p(0, 0), ndcY * screen.z / p(1, 1), screen.z);
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).MultiplyPoint3x4(view);
}

}  // namespace Platform
