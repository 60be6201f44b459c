#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Collider;
class Joint;
class RigidBody;

// The engine's one physics world, a subsystem made on first use by PhysicsWorld::Of. It steps
// Bullet's dynamics at every fixed step, then reports volume entries and exits; queries use
// Bullet-free exact tests on an AABB tree of every collider. Colliders catch up with their
// objects' transforms at each fixed step and before a query whenever any transform has moved.
// Single-threaded.
class PhysicsWorld final : public Subsystem {
 public:
  // The engine's world, added to the engine the first time it is asked for. Gravity comes from the
  // build list's "physics": {"gravity": [x, y, z]} (default [0, -9.81, 0]).
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;
  void SetGravity(const Vector3& value);

  // Whether a shape of the mask meets the segment from start to end. Shapes that contain the start
  // are never met; trigger volumes are met like any other shape. The hit is the nearest one.
  bool LineCast(const Vector3& start, const Vector3& end, int layerMask = LayerMask::kDefaultRaycastLayers);
  bool LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                int layerMask = LayerMask::kDefaultRaycastLayers);
  // Whether any shape of the mask (trigger volumes included) shares a point with the oriented box.
  bool OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation = Quaternion::Identity(),
                  int layerMask = LayerMask::kDefaultRaycastLayers);

  // Brings every collider and body to its object's transform now; queries and steps call it.
  void SyncTransforms();

  // Counts the changes that queries can see: a collider entering or leaving the world, moving, or
  // changing shape or layer (brought up to date first, as a query is).
  uint64_t collidersVersion();
  // Whether a collider of the mask's layers may have changed since `version` (a collidersVersion)
  // where it could meet the box from `min` to `max`, before or after the change. While none has,
  // every query inside the box (a line cast between two of its points, a box test within it)
  // answers as it did then. Changes too many or too old to tell apart answer true.
  bool CollidersChangedIn(const Vector3& min, const Vector3& max, int layerMask, uint64_t version);

  // Whether a step leaves the Bullet boxes of still colliders as they are (on by default); off,
  // Bullet works every one out again, so that tests can hold the shortcut against it.
  static void SetKeepStillBoxes(bool keep);

  int colliderCount() const;
  int bodyCount() const;
  int jointCount() const;

  void OnFixedStep(float seconds) override;

  // Called by the components as they enter and leave the world or change.
  void Add(Collider& collider);
  // Without `notify` the collider leaves silently (its destructor, when no hook ran first).
  void Remove(Collider& collider, bool notify = true);
  void ShapeChanged(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void SettingsChanged(RigidBody& body);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  void SettingsChanged(Joint& joint);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
