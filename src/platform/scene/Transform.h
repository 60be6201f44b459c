#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

// Placement of a scene object: local position, rotation and scale relative to the parent, and the
// ordered children. World values are worked out from the parent chain when read and kept until this
// transform or an ancestor changes: each change is stamped with the placement count, and a kept
// value is good while no stamp on the chain is newer than it (hierarchies are shallow in this game,
// so the check is a short walk up, and nothing below a change has to be visited).
class Transform final : public Component {
 public:
  const Vector3& localPosition() const { return _localPosition; }
  const Quaternion& localRotation() const { return _localRotation; }
  const Vector3& localScale() const { return _localScale; }
  // Setting what is already there is no move: nothing kept is retired, and nobody watching the
  // placement count (physics, the UI) has work to do.
  void SetLocalPosition(const Vector3& value) { Assign(_localPosition, value); }
  void SetLocalRotation(const Quaternion& value) { Assign(_localRotation, value.Normalized()); }
  void SetLocalScale(const Vector3& value) { Assign(_localScale, value); }
  // Each angle in [0, 360).
  Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { Assign(_localRotation, Quaternion::Euler(degrees)); }

  Vector3 position() const { return Placed()._position; }
  Quaternion rotation() const { return Placed()._rotation; }
  Vector3 lossyScale() const { return Placed()._scale; }
  void SetPosition(const Vector3& value);
  void SetRotation(const Quaternion& value);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
  Matrix4x4 localToWorldMatrix() const { return worldMatrix(); }
  // The same by reference: kept like the world placement, so every child of a parent that a frame
  // reads reuses the parent's.
  const Matrix4x4& worldMatrix() const {
    if (!StillHolds(_worldAt)) WorkOutWorld();
    return _world;
  }
  // The same, with a stamp that changes whenever the matrix does (and only then), and that no
  // other transform made later ever gives: a reader that keeps what it worked out from the
  // matrix (a renderer's bounds) tells from the address and the stamp alone whether that holds.
  const Matrix4x4& worldMatrix(uint64_t& stamp) const {
    const Matrix4x4& world = worldMatrix();
    stamp = _worldAt;
    return world;
  }

  // Turns the forward axis toward a world point (the up hint keeps the object upright).
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
  void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
  // Rotates by Euler angles about the object's own axes.
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees)); }

  Transform* parent() const { return _parent; }
  Transform& root();
  // Re-parents, keeping the world placement when `worldPositionStays`, else the local one. The
  // object joins the parent's scene; with no parent it becomes a root of its current scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // A descendant by a path of names separated by '/', or nullptr.
  Transform* Find(std::string_view path) const;

  // Counts changes of any transform's placement or parent, so that physics can tell whether its
  // colliders must catch up with their objects before a query without visiting every one.
  static uint64_t placementVersion() { return sPlacementVersion; }
  // Whether this transform's world placement may differ from what it was at count `kept` (it or
  // an ancestor changed since): a watcher tells a still object without reading its placement.
  bool MovedSince(uint64_t kept) const { return !StillHolds(kept); }
  // The same for the transforms someone watches (the UI's): the UI lays out again when one of its
  // own moves, not whenever a guard takes a step.
  void Watch() const { _watched = true; }
  static uint64_t watchedVersion() { return sWatchedVersion; }

  // Changes to what hangs at and below the transforms a watcher asked to hear of (the renderer's
  // meshes): moves, and through NoteChanged activation, layer, mesh or materials. The last
  // kChangeLog of them are kept in order, so that any number of readers each catch up from where
  // they last read; one that fell further behind looks at everything again.
  static constexpr uint64_t kChangeLog = 4096;
  static uint64_t changeCount() { return sChangeCount; }
  // The transform of change number `n` (only for the last kChangeLog changes).
  static const Transform* ChangedAt(uint64_t n) { return sChanges[n & (kChangeLog - 1)]; }
  void ReportChanges() const { _reported = true; }
  void NoteChanged() const {
    if (_reported) sChanges[++sChangeCount & (kChangeLog - 1)] = this;
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  // Stamped as made, so that every world value it ever works out carries a count later than any
  // that a transform freed before it (perhaps at the same address) worked out.
  Transform() : _changed(++sPlacementVersion) {}
  // This transform's placement or parent changed: stamps it, which retires the world values kept
  // here and below.
  void Moved() {
    _changed = ++sPlacementVersion;
    if (_watched) ++sWatchedVersion;
    NoteChanged();
  }
  // Bit for bit, so that even a zero's sign that changes is a move.
  template <class T>
  void Assign(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    Moved();
  }
  // Something physics files colliders by changed (a layer): counted, with no placement moved.
  static void PlacementChanged() { ++sPlacementVersion; }
  static inline uint64_t sPlacementVersion = 1;  // above every "never worked out" (0)
  static inline uint64_t sWatchedVersion = 0;
  static inline uint64_t sChangeCount = 0;
  static inline const Transform* sChanges[kChangeLog] = {};

  // Whether a value worked out at count `kept` still holds: nothing on the chain changed since.
  bool StillHolds(uint64_t kept) const {
    if (kept == sPlacementVersion) return true;
    for (const Transform* at = this; at; at = at->_parent)
      if (at->_changed > kept) return false;
    return true;
  }
  const Transform& Placed() const {
    if (!StillHolds(_placedAt)) Place();
    return *this;
  }
  void Place() const;
  void WorkOutWorld() const;

  Vector3 _localPosition = Vector3::Zero();
  Quaternion _localRotation = Quaternion::Identity();
  Vector3 _localScale = Vector3::One();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  // When this transform was made or its own placement or parent last changed (a placement count).
  uint64_t _changed;
  // The world placement and matrix, and the counts they were worked out at (0: never).
  mutable Vector3 _position;
  mutable Quaternion _rotation;
  mutable Vector3 _scale;
  mutable uint64_t _placedAt = 0;
  mutable Matrix4x4 _world;
  mutable uint64_t _worldAt = 0;
  mutable bool _watched = false;
  mutable bool _reported = false;
};

}  // namespace Platform
