#include "platform/scene/SceneObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace Platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : _name(std::move(name)), _scene(&scene), _transform(new Transform()) {
  _transform->_owner = this;
}

SceneObject::~SceneObject() {
  // Components before the transform: their destructors may still read the placement.
  while (!_components.empty()) _components.pop_back();
}

void SceneObject::SetLayer(int value) {
  QC_ASSERT(value >= 0 && value < 32, "SceneObject::SetLayer: a layer is 0 to 31");
  if (_layer == value) return;
  _layer = value;
  // Physics files colliders by layer: a change of layer is one of placement to it.
  Transform::PlacementChanged();
  _transform->NoteChanged();
}

void SceneObject::SetActive(bool value) {
  if (_active == value) return;
  _active = value;
  const bool was = _activeInHierarchy;
  RefreshActiveInHierarchy(true);
  _transform->NoteChanged();
  // A hook may have switched it back (and reported that itself).
  if (was != _activeInHierarchy && _scene->live()) _scene->engine().NotifyActivationChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy(bool notify) {
  const Transform* parent = _transform->parent();
  bool now = _active && (!parent || parent->sceneObject()._activeInHierarchy);
  bool changed = now != _activeInHierarchy;
  _activeInHierarchy = now;
  if (changed && notify && _scene->live()) {
    if (now)
      _scene->engine().NotifyBecameActive(*this);
    else
      _scene->engine().NotifyBecameInactive(*this);
  }
  // Parents first, then children in order: the same order hooks run in.
  for (Transform* child : _transform->children()) child->sceneObject().RefreshActiveInHierarchy(notify);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType* type) {
  component->_owner = this;
  component->_type = type;
  Component& added = *component;
  _components.push_back(std::move(component));
  _scene->engine().NotifyComponentAdded(*this, added);
  return added;
}

Transform& Component::transform() const { return _owner->transform(); }

}  // namespace Platform
