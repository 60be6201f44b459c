#pragma once

#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class EnemyVisualizer;

// The player's radar: a spherical trigger volume (on the "Ignore Raycast" layer, so that line
// casts and vision rays pass through it) that lists the living enemies inside it and, every frame
// after the units have moved, shows those in the player's line of sight and hides the others.
// `ring`, when set, is the radar's reach drawn on the floor: a band whose outer edge is `radius`.
class PlayerRadar : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<PlayerRadar>& f) {
    f("root", &PlayerRadar::root)("radius", &PlayerRadar::radius)("ring", &PlayerRadar::ring)(
        "ringWidth", &PlayerRadar::ringWidth);
  }

  // Widens the reach by `percent` per cent of the starting radius; calls add up.
  void UpdateRadius(float percent);
  void EnemiesPositionControl();

  // Where lines of sight start (raised half a unit); the radar's own object when not set.
  Platform::Ref<Platform::Transform> root;
  float radius = 5;
  Platform::Ref<Platform::MeshFilter> ring;
  float ringWidth = 0.12f;
  // The enemies that entered alive and have not left; destroyed ones stay as empty entries.
  std::vector<Platform::Ref<EnemyVisualizer>> enemies;

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnVolumeEntered(Platform::Collider& other) override;
  void OnVolumeExited(Platform::Collider& other) override;

 private:
  void ApplyRadius();

  float defaultRadius = 0;
  Platform::Ref<Platform::SphereCollider> col;
  // Each radar draws its own ring, whatever mesh its filter was copied with.
  std::shared_ptr<Platform::Mesh> _ringMesh;
};
