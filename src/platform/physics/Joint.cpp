/*
 * Puts a joint into its engine's physics world while it is enabled, and passes on each change made
 * through a setter.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Joint::~Joint() {
  // The world holds a pointer to this joint, so it must let go first.
  if (_world) _world->Remove(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
  _connectedBody = body;
  SettingsChanged();
}

void Joint::SetAnchor(const Vector3& value) {
  _anchor = value;
  SettingsChanged();
}

void Joint::SetAxis(const Vector3& value) {
  _axis = value;
  SettingsChanged();
}

void Joint::OnEnable() { PhysicsWorld::Of(sceneObject().scene().engine()).Add(*this); }

void Joint::OnDisable() {
  if (_world) _world->Remove(*this);
}

void Joint::SettingsChanged() {
  // Outside a world there is no constraint to rebuild.
  if (_world) _world->SettingsChanged(*this);
}

}  // namespace Platform
