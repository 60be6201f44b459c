#include "player/PlayerRadar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneObject.h"
#include "units/EnemyVisualizer.h"

namespace {
const Platform::Vector3 kEyeHeight(0, 0.5f, 0);
constexpr int kRingSegments = 96;

EnemyVisualizer* VisualizerOf(const Platform::Collider& collider) {
  return collider.sceneObject().GetComponent<EnemyVisualizer>();
}

// A flat band in the XZ plane between `inner` and `outer`, facing up; v runs across the band so a
// soft dot texture sampled along u = 0.5 fades both edges.
void BuildRing(Platform::Mesh& mesh, float inner, float outer) {
  std::vector<Platform::Vector3> vertices;
  std::vector<Platform::Vector3> normals;
  std::vector<Platform::Vector2> uv;
  std::vector<uint32_t> triangles;
  for (int i = 0; i <= kRingSegments; ++i) {
    const float angle = 2 * Platform::Mathf::kPi * static_cast<float>(i) / kRingSegments;
    const float c = std::cos(angle), s = std::sin(angle);
    vertices.emplace_back(c * inner, 0, s * inner);
    vertices.emplace_back(c * outer, 0, s * outer);
    normals.insert(normals.end(), 2, Platform::Vector3::Up());
    uv.emplace_back(0.5f, 0);
    uv.emplace_back(0.5f, 1);
  }
  for (uint32_t i = 0; i < kRingSegments; ++i) {
    const uint32_t in = 2 * i, out = in + 1, nextIn = in + 2, nextOut = in + 3;
    // Clockwise seen from above: the front faces the camera.
    triangles.insert(triangles.end(), {in, nextIn, nextOut, in, nextOut, out});
  }
  mesh.SetVertices(vertices);
  mesh.SetNormals(normals);
  mesh.SetUVs(uv);
  mesh.SetTriangles(triangles.data(), triangles.size());
}
}  // namespace

// At creation rather than at the first frame, so that a bonus taken before the radar's first frame
// already widens it.
void PlayerRadar::OnCreate() {
  col = Platform::Ref<Platform::SphereCollider>(GetComponent<Platform::SphereCollider>());
  // Room for a level's guards, so the list never grows during play.
  enemies.reserve(32);
  defaultRadius = radius;
  ApplyRadius();
}

void PlayerRadar::UpdateRadius(float percent) {
  radius += defaultRadius / 100 * percent;
  ApplyRadius();
}

void PlayerRadar::ApplyRadius() {
  if (col) col->SetRadius(radius);
  if (!ring) return;
  if (!_ringMesh) _ringMesh = std::make_shared<Platform::Mesh>("radar ring");
  BuildRing(*_ringMesh, std::max(0.0f, radius - ringWidth), radius);
  ring->SetMesh(_ringMesh);
}

void PlayerRadar::OnLateFrame() { EnemiesPositionControl(); }

void PlayerRadar::EnemiesPositionControl() {
  const Platform::Vector3 from = (root ? *root : transform()).position() + kEyeHeight;
  for (const auto& enemy : enemies) {
    if (!enemy) continue;
    Platform::RaycastHit hit;
    if (!Platform::Physics::LineCast(from, enemy->transform().position() + kEyeHeight, hit)) continue;
    // Another enemy in the way still counts as seeing one.
    enemy->MeshActions(VisualizerOf(*hit.collider) != nullptr, false);
  }
}

void PlayerRadar::OnVolumeEntered(Platform::Collider& other) {
  EnemyVisualizer* enemy = VisualizerOf(other);
  if (!enemy || !enemy->alive) return;
  if (std::find(enemies.begin(), enemies.end(), enemy) == enemies.end()) enemies.emplace_back(enemy);
}

void PlayerRadar::OnVolumeExited(Platform::Collider& other) {
  EnemyVisualizer* enemy = VisualizerOf(other);
  if (!enemy) return;
  enemies.erase(std::remove(enemies.begin(), enemies.end(), enemy), enemies.end());
  if (enemy->alive) enemy->MeshActions(false, false);
}
