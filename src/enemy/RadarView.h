#pragma once

#include <array>
#include <memory>

#include "enemy/ConeSize.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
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
  // drawn, in front of the first obstacle on that ray.
  virtual bool IsRaycastPlayer(int playerLayerMask);

  const std::shared_ptr<Platform::Mesh>& mesh() const { return _mesh; }
  // Which half of the frames this cone works on: odd frame counts when true, even ones when false.
  bool isEven() const { return _isEven; }
  const ConeSize& size() const { return _size; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

  Platform::Vector3 Convert(const Platform::Vector3& v) const;

 private:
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

  float _baseAlpha = 1;
  bool _alarmed = false;
};

}  // namespace Game
