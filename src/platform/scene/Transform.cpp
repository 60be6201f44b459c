/*
 * Works out world placement lazily from local values and the parent chain, and edits the hierarchy
 * those chains run through. World setters convert to local values and store them through Assign,
 * which stamps the change; the next read finds its kept value out of date and rebuilds it,
 * ancestors first. Re-parenting and reordering keep three things in step: the child lists, the
 * scene's roots and the engine's order.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/base/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// Asking the parent for its Placed() values recurses up the chain, so each ancestor is brought up
// to date before it is used. With a parent at x 10, scale 2 and no rotation, a local x of 3 lands
// at 10 + 2 * 3 = 16.
void Transform::Place() const {
  if (_parent) {
    const Transform& parent = _parent->Placed();
    _position = parent._position + parent._rotation * Vector3::Scale(parent._scale, _localPosition);
    _rotation = (parent._rotation * _localRotation).Normalized();
    _scale = Vector3::Scale(parent._scale, _localScale);
  } else {
    _position = _localPosition;
    _rotation = _localRotation;
    _scale = _localScale;
  }
  _placedAt = sPlacementVersion;
}

void Transform::SetPosition(const Vector3& value) {
  Assign(_localPosition, _parent ? _parent->InverseTransformPoint(value) : value);
}

// Place multiplies parent by local, so the parent's inverse goes on the left here to cancel it.
void Transform::SetRotation(const Quaternion& value) {
  Assign(_localRotation, _parent ? (Quaternion::Inverse(_parent->rotation()) * value).Normalized() : value.Normalized());
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. An axis scaled to zero has
// no inverse and gives 0 instead of an infinity or NaN that would spread into local positions
// through SetPosition.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 unrotated = Quaternion::Inverse(rotation()) * (world - position());
  Vector3 scale = lossyScale();
  auto safeDivide = [](float value, float by) { return by != 0 ? value / by : 0.0f; };
  return {safeDivide(unrotated.x, scale.x), safeDivide(unrotated.y, scale.y), safeDivide(unrotated.z, scale.z)};
}

// Multiplies whole matrices instead of building one from the world position, rotation and scale: a
// rotated child under an unevenly scaled parent is sheared, which those three values cannot
// express.
void Transform::WorkOutWorld() const {
  const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  _world = _parent ? _parent->worldMatrix() * local : local;
  _worldAt = sPlacementVersion;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 direction = worldPoint - position();
  // A squared length, so this is a distance of about 1e-6: too close to give a direction, and the
  // rotation is left as it was.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->_parent) at = at->_parent;
  return *at;
}

Transform& Transform::GetChild(int index) const {
  QC_ASSERT(index >= 0 && index < childCount(), "Transform::GetChild: index out of range; check childCount()");
  return *_children[static_cast<std::size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->_parent)
    if (at == &ancestor) return true;
  return false;
}

// Siblings may share a name, so a failed search below one match goes on to the next: for "a/b", a
// first "a" without a "b" does not end the search.
Transform* Transform::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* child : _children) {
    if (child->sceneObject().name() != first) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
// Moves an object and its descendants into another scene's store.
void MoveToScene(SceneObject& object, Scene& from, Scene& to, std::vector<std::unique_ptr<SceneObject>>& moved) {
  moved.push_back(from.Release(object));
  for (Transform* child : object.transform().children()) MoveToScene(child->sceneObject(), from, to, moved);
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  QC_ASSERT(!newParent || !newParent->IsChildOf(*this),
            "Transform::SetParent: an object cannot become a child of itself or of its descendants");
  // Read before anything is unlinked: once the parent changes, these would be worked out from the
  // new chain.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  SceneObject& object = sceneObject();
  Scene& scene = object.scene();
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene.RemoveRoot(object);
  }

  Scene& target = newParent ? newParent->sceneObject().scene() : scene;
  if (&target != &scene) {
    // The whole subtree changes owner, since a child lives in the same scene as its parent.
    // Between the two stores this vector is the sole owner of the objects, while the transforms'
    // links stay untouched.
    std::vector<std::unique_ptr<SceneObject>> moved;
    MoveToScene(object, scene, target, moved);
    for (auto& owned : moved) target.Adopt(std::move(owned));
  }

  _parent = newParent;
  // Stamped even if no local value changes: Assign skips equal bits, and world values kept from
  // the old parent would otherwise still pass as current here and below.
  Moved();
  if (newParent)
    newParent->_children.push_back(this);
  else
    target.AddRoot(object);

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::One();
    auto safeDivide = [](float value, float by) { return by != 0 ? value / by : 0.0f; };
    // Written directly, not through Assign, hence the Moved() after it. A world scale of 6 under a
    // parent of 3 becomes a local 2.
    _localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)};
    Moved();
  }
  // Left until links and placement are final, because this can notify the engine of objects
  // switched on or off by the new parent's state.
  object.RefreshActiveInHierarchy(true);
  scene.engine().MarkOrderDirty();
}

int Transform::GetSiblingIndex() const {
  if (_parent) {
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
  }
  const auto& roots = sceneObject().scene().rootObjects();
  return static_cast<int>(std::find(roots.begin(), roots.end(), &sceneObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  SceneObject& object = sceneObject();
  if (_parent) {
    auto& siblings = _parent->_children;
    // Taken out first, so the index counts among the remaining siblings: in A B C, moving A to 2
    // gives B C A.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
  } else {
    Scene& scene = object.scene();
    scene.RemoveRoot(object);
    scene.AddRoot(object, std::clamp(index, 0, static_cast<int>(scene.rootObjects().size())));
  }
  object.scene().engine().MarkOrderDirty();
}

// The count still includes this object, so it is one too high after removal; the clamp in
// SetSiblingIndex brings it down to the end.
void Transform::SetAsLastSibling() {
  int last = _parent ? _parent->childCount() : static_cast<int>(sceneObject().scene().rootObjects().size());
  SetSiblingIndex(last);
}

}  // namespace Platform
