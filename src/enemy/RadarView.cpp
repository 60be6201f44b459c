#include "enemy/RadarView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Game {

namespace {

// The alarmed cone's opacity, as a multiple of the calm one, swings around this at kPulseHertz.
constexpr float kAlarmBrightness = 1.6f;
constexpr float kAlarmSwing = 0.3f;
constexpr float kPulseHertz = 2.0f;

// The queries of the current engine's world, as Physics asks them.
Platform::PhysicsWorld& QueryWorld() { return Platform::PhysicsWorld::Of(Platform::Engine::Current()); }

bool SameVectorBits(const Platform::Vector3& a, const Platform::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool RadarView::Placement::operator==(const Placement& other) const {
  return SameVectorBits(position, other.position) && SameVectorBits(scale, other.scale) &&
         std::memcmp(&rotation, &other.rotation, sizeof rotation) == 0;
}

RadarView::Placement RadarView::Placed() const {
  const Platform::Transform& at = transform();
  return {at.position(), at.rotation(), at.lossyScale()};
}

void RadarView::OnCreate() {
  QC_ASSERT(_size.Valid(), "RadarView: _size needs a positive half width and length (the default is (2.5, 4.5))");
  constexpr int kRays = kVertexCount - 1;
  _vertices[0] = {0, 0, 0};
  _uvs[0] = {0.5f, 0};
  for (int k = 1; k <= kRays; ++k) {
    const float f = -1.0f + 0.25f * static_cast<float>(k - 1);
    _vertices[k] = {_size.x * f, 0, _size.y};
    _uvs[k] = {static_cast<float>(k - 1) / 8.0f, 1};
  }
  _tempDistances.fill(0);
  _linecastDistances.fill(0);
  _tempVertices = _vertices;
  _tempUvs = _uvs;

  _layerMask = ~Platform::LayerMask::GetMask("Player");
  _isEven = Platform::Random::value() > 0.5f;

  std::array<int, kTriangleCount * 3> triangles{};
  _distances[0] = 0;
  for (int k = 1; k <= kTriangleCount; ++k) {
    const int at = (k - 1) * 3;
    triangles[at] = 0;
    triangles[at + 1] = k;
    triangles[at + 2] = k + 1;
    _distances[k] = _vertices[k].Magnitude();
  }
  _distances[kRays] = _vertices[kRays].Magnitude();

  _mesh = std::make_shared<Platform::Mesh>("RadarView");
  _mesh->SetVertices(_vertices.data(), _vertices.size());
  _mesh->SetUVs(_uvs.data(), _uvs.size());
  _mesh->SetTriangles(triangles.data(), triangles.size());
  if (_meshFilter) _meshFilter->SetMesh(_mesh);

  // The cone's own copy of its material, made now so that colouring it later allocates nothing.
  if (_meshRenderer) _baseAlpha = _meshRenderer->material().color.a;
}

void RadarView::SetColor(Platform::Color value) {
  _alarmed = !(value.r == 1 && value.g == 1 && value.b == 1);
  if (!_meshRenderer) return;
  Platform::Material& material = _meshRenderer->material();
  material.color = {value.r, value.g, value.b, material.color.a};
  ApplyAlpha();
}

void RadarView::ApplyAlpha() {
  if (!_meshRenderer) return;
  float alpha = _baseAlpha;
  if (_alarmed) {
    const float phase = 2.0f * Platform::Mathf::kPi * kPulseHertz * Platform::Time::time();
    alpha = Platform::Mathf::Clamp01(_baseAlpha * (kAlarmBrightness + kAlarmSwing * std::sin(phase)));
  }
  _meshRenderer->material().color.a = alpha;
}

Platform::Vector3 RadarView::Convert(const Platform::Vector3& v) const { return transform().TransformPoint(v); }

bool RadarView::QuickTest(int layerMask) const {
  const Platform::Vector3 center = Convert({0, 0, _size.y * 0.5f});
  const Platform::Vector3 halfExtents{_size.x, 0, _size.y * 0.5f};
  return Platform::Physics::OverlapBox(center, halfExtents, transform().rotation(), layerMask);
}

void RadarView::Reach(const Placement& placed) {
  if (_reached && placed == _reachedFrom) return;
  _reached = true;
  _reachedFrom = placed;
  // The rays fill the cone's rectangle as the object scales it, the box test fills it unscaled;
  // both lie around the rectangle's centre. A drawn rim lies on its full ray.
  const Platform::Vector3 center = Convert({0, 0, _size.y * 0.5f});
  const Platform::Vector3 across = placed.rotation * Platform::Vector3(_size.x, 0, 0);
  const Platform::Vector3 along = placed.rotation * Platform::Vector3(0, 0, _size.y * 0.5f);
  const float wide = std::max(1.0f, std::abs(placed.scale.x)), deep = std::max(1.0f, std::abs(placed.scale.z));
  for (int i = 0; i < 3; ++i) {
    // The margin covers what rounding puts a hair outside.
    const float half = std::abs(across[i]) * wide + std::abs(along[i]) * deep + 0.01f + 1e-5f * std::abs(center[i]);
    _reachMin[i] = center[i] - half;
    _reachMax[i] = center[i] + half;
  }
}

void RadarView::OnLateFrame() {
  if (_alarmed) ApplyAlpha();

  // Two halves of the enemies, drawn at creation, work on alternate frames.
  const bool oddFrame = Platform::Time::frameCount() % 2 != 0;
  if (_isEven != oddFrame) return;

  Platform::PhysicsWorld& world = QueryWorld();
  const Placement placed = Placed();
  Reach(placed);
  // Standing where it last cast, with nothing of its mask changed near: each ray would answer, and
  // be taken, as it was.
  const bool kept =
      sKeepAnswers && _cast && placed == _castFrom && !world.CollidersChangedIn(_reachMin, _reachMax, _layerMask, _castVersion);
  // Counted from now, so that the next look goes over one work's changes only.
  _castVersion = world.collidersVersion();
  if (kept) return;
  _cast = true;
  _castFrom = placed;

  float obstructed = 0;
  for (int k = 1; k < kVertexCount; ++k) obstructed += _linecastDistances[k];
  // Asked even when a ray was cut short last time and all are cast anyway: the world keeps what the
  // box test found near the cone, and the rays, which lie inside its box, test just that.
  if (!QuickTest(_layerMask) && obstructed <= 0) return;

  const Platform::Vector3& start = placed.position;
  bool changed = false;
  for (int k = 1; k < kVertexCount; ++k) {
    Platform::RaycastHit hit;
    if (!world.LineCast(start, Convert(_vertices[k]), hit, _layerMask))
      _linecastDistances[k] = 0;
    else if (!hit.collider->isTrigger())
      _linecastDistances[k] = hit.distance;
    // A trigger volume keeps the ray as it was: the cone neither stops at it nor looks past it.
    if (!Platform::Mathf::Approximately(_linecastDistances[k], _tempDistances[k])) {
      _tempDistances[k] = _linecastDistances[k];
      changed = true;
    }
  }
  if (changed) Rebuild();
}

void RadarView::Rebuild() {
  for (int k = 1; k < kVertexCount; ++k) {
    const float d = _linecastDistances[k];
    if (d > 0 && d < _distances[k]) {
      const float r = d / _distances[k];
      _tempVertices[k] = _vertices[k] * r;
      // A planar projection of the texture, so a clipped rim shows the texture as far as it reaches.
      _tempUvs[k] = {_tempVertices[k].x / _size.x * 0.5f + 0.5f, _tempVertices[k].z / _size.y};
    } else {
      _tempVertices[k] = _vertices[k];
      _tempUvs[k] = _uvs[k];
    }
  }
  _tempUvs[0] = {0.5f, 0};
  _mesh->SetUVs(_tempUvs.data(), _tempUvs.size());
  _mesh->SetVertices(_tempVertices.data(), _tempVertices.size());
  ++_rimVersion;
  if (_meshFilter) _meshFilter->SetMesh(_mesh);
}

bool RadarView::IsRaycastPlayer(int playerLayerMask) {
  Platform::PhysicsWorld& world = QueryWorld();
  const Placement placed = Placed();
  Reach(placed);
  const bool kept = sKeepAnswers && _sightKnown && playerLayerMask == _sightMask && _rimVersion == _sightRim && placed == _sightFrom &&
                    !world.CollidersChangedIn(_reachMin, _reachMax, playerLayerMask, _sightVersion);
  _sightVersion = world.collidersVersion();
  if (kept) return _sightAnswer;
  bool seen = false;
  if (QuickTest(playerLayerMask))
    for (int k = kFirstSightRay; k <= kLastSightRay && !seen; ++k)
      seen = world.LineCast(placed.position, Convert(_tempVertices[k]), playerLayerMask);
  _sightKnown = true;
  _sightAnswer = seen;
  _sightMask = playerLayerMask;
  _sightRim = _rimVersion;
  _sightFrom = placed;
  return seen;
}

}  // namespace Game
