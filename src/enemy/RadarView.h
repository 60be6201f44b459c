#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "enemy/ConeSize.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game {

// An enemy's vision cone, on a child object of the enemy: a flat fan of nine rays along the local
// forward axis, cut short by obstacles, drawn as a 10-vertex mesh and used for the enemy's sight.
// The hit distances are world units compared with local ray lengths, so the object keeps unit
// scale.
class RadarView : public Platform::Behaviour {
 public:
  static constexpr int kVertexCount = 10;
  static constexpr int kTriangleCount = 8;
  // Rays 3 to 7 of 1 to 9 see; the outer two on each side are only drawn.
  static constexpr int kFirstSightRay = 3;
  static constexpr int kLastSightRay = 7;

  static void Fields(Platform::FieldList<RadarView>& f) {
    f("_meshFilter", &RadarView::_meshFilter)("_meshRenderer", &RadarView::_meshRenderer)("_size", &RadarView::_size);
  }

  // Sets the red, green and blue of the cone's material and keeps the opacity the level gave it.
  // White is the calm cone; any other colour is an alarm, which also shows brighter and pulses so
  // that it reads without telling red from white.
  void SetColor(Platform::Color value);

  // Whether a shape of `playerLayerMask` crosses one of the five central rays of the cone as last
  // drawn, in front of the first obstacle on that ray. Asked every frame: while the cone, its rim
  // and the mask's colliders stay as they were, the last answer is given again.
  virtual bool IsRaycastPlayer(int playerLayerMask);

  // Whether cones keep their answers while nothing they could meet changes (on by default); off,
  // every cone casts at every work, so that tests can hold the kept answers against fresh ones.
  static void SetKeepAnswers(bool keep) { sKeepAnswers = keep; }

  const std::shared_ptr<Platform::Mesh>& mesh() const { return _mesh; }
  // Which half of the frames this cone works on: odd frame counts when true, even ones when false.
  bool isEven() const { return _isEven; }
  const ConeSize& size() const { return _size; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

  Platform::Vector3 Convert(const Platform::Vector3& v) const;

 private:
  static inline bool sKeepAnswers = true;

  // Where the cone is, bit for bit: its rays, its box and the box around them follow from this alone.
  struct Placement {
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    Platform::Vector3 scale;
    bool operator==(const Placement& other) const;
  };

  Placement Placed() const;
  // The world box that holds every query the cone makes from `placed`: its rays, drawn or full,
  // and its box test.
  void Reach(const Placement& placed);
  // Whether a shape of the mask overlaps the flat box around the full cone.
  bool QuickTest(int layerMask) const;
  void Rebuild();
  void ApplyAlpha();

  Platform::Ref<Platform::MeshFilter> _meshFilter;
  Platform::Ref<Platform::MeshRenderer> _meshRenderer;
  ConeSize _size{2.5f, 4.5f};
  std::array<Platform::Vector3, kVertexCount> _vertices{};
  std::array<Platform::Vector2, kVertexCount> _uvs{};
  std::array<float, kVertexCount> _distances{};
  std::array<float, kVertexCount> _tempDistances{};
  std::array<Platform::Vector3, kVertexCount> _tempVertices{};
  std::array<Platform::Vector2, kVertexCount> _tempUvs{};
  std::array<float, kVertexCount> _linecastDistances{};
  bool _isEven = false;
  std::shared_ptr<Platform::Mesh> _mesh;
  int _layerMask = 0;

  // Where the cone was when the box around its queries was worked out.
  bool _reached = false;
  Placement _reachedFrom{};
  Platform::Vector3 _reachMin, _reachMax;
  // A cone that stands where it last cast, while no collider of its mask changed within its box
  // (PhysicsWorld::CollidersChangedIn), would find every answer as it did: it keeps them.
  bool _cast = false;
  Placement _castFrom{};
  uint64_t _castVersion = 0;
  // Counts the rims drawn, so that a kept sight answer knows its rim.
  uint64_t _rimVersion = 0;
  bool _sightKnown = false;
  bool _sightAnswer = false;
  int _sightMask = 0;
  uint64_t _sightVersion = 0;
  uint64_t _sightRim = 0;
  Placement _sightFrom{};

  float _baseAlpha = 1;
  bool _alarmed = false;
};

}  // namespace Game
