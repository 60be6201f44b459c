// The world's facade, and its colliders: entering, leaving and following their objects.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::FromBullet;
using Detail::ToBullet;

namespace Detail {

std::string Describe(const Component& component) {
  std::string path = component.sceneObject().name();
  for (const Transform* at = component.transform().parent(); at; at = at->parent())
    path = at->sceneObject().name() + "/" + path;
  std::string type = component.type() ? component.type()->name() : std::string(typeid(component).name());
  return type + " on '" + path + "'";
}

int DepthOf(const Transform& transform) {
  int depth = 0;
  for (const Transform* at = transform.parent(); at; at = at->parent()) ++depth;
  return depth;
}

bool BeingDestroyed(const SceneObject& object) {
  if (!object.scene().isLoaded()) return true;
  for (const Transform* at = &object.transform(); at; at = at->parent())
    if (at->sceneObject().destroying()) return true;
  return false;
}

}  // namespace Detail

// Colliders ----------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncCollider(int index) {
  ColliderSlot& slot = colliders[index];
  Watch& watch = watches[static_cast<std::size_t>(index)];
  const Transform& placement = *watch.transform;
  Vector3 position = placement.position();
  Quaternion rotation = placement.rotation();
  Vector3 scale = placement.lossyScale();
  const int layer = watch.object->layer();
  watch.layer = layer;
  watch.resync = false;
  bool moved = !slot.placed || !(position == watch.position) || !(rotation == watch.rotation);
  bool reshaped = !slot.placed || slot.shapeDirty || !(scale == watch.scale);
  bool relayered = layer != slot.treeLayer;
  if (!moved && !reshaped) {
    if (relayered) {
      ColliderChanged(slot.treeLayer, position, slot.reach, layer, position, slot.reach);
      UpdateLeaf(index);
    }
    return;
  }
  const Vector3 before = watch.position;
  const float reachBefore = slot.reach;
  const int layerBefore = slot.placed ? slot.treeLayer : -1;
  // Moved after it was first placed: it is one of the colliders that walk about.
  if (slot.placed && moved) slot.moving = true;
  slot.placed = true;
  watch.position = position;
  watch.rotation = rotation;
  watch.scale = scale;
  if (reshaped) {
    slot.local = slot.collider->ScaledShape(scale);
    slot.shapeDirty = false;
    const Collider::LocalShape& local = slot.local;
    const float extent = local.kind == ColliderShape::Kind::Box       ? local.halfExtents.Magnitude()
                         : local.kind == ColliderShape::Kind::Capsule ? local.radius + local.halfSegment
                                                                      : local.radius;
    slot.reach = local.center.Magnitude() + extent;
  }
  ColliderChanged(layerBefore, before, reachBefore, layer, position, slot.reach);
  // A walker that stays in its layer's moving tree: its solid and its leaf follow when its layer is
  // asked about. Not a volume, which reads its own solid at every step, nor a reshaped collider,
  // whose Bullet side is made again from it now.
  if (!reshaped && !slot.trigger && slot.leaf && slot.leafMoving && slot.moving && !relayered) {
    slot.shapePending = true;
    DeferLeaf(index);
  } else {
    slot.shapePending = false;
    slot.shape = Collider::Place(slot.local, position, rotation);
    UpdateLeaf(index);
  }
  if (slot.trigger) return;
  // A collider still being added has no Bullet side yet; AddCollider gives it one.
  if (reshaped && slot.body >= 0) {
    int body = slot.body;
    DestroyBody(body);
    slot.bulletShape = MakeBulletShape(slot.local);
    CreateBody(body, false);
  } else if (reshaped && slot.object) {
    DropStatic(slot);
    slot.bulletShape = MakeBulletShape(slot.local);
    MakeStatic(index);
  } else if (slot.object) {
    MoveStatic(index);
  }
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  if (std::string fault = collider.FieldFault(); !fault.empty()) Log::Error(Detail::Describe(collider) + ": " + fault);
  int index;
  if (!freeColliders.empty()) {
    index = freeColliders.back();
    freeColliders.pop_back();
  } else {
    index = static_cast<int>(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& slot = colliders[index];
  slot = ColliderSlot{};
  slot.collider = &collider;
  slot.serial = nextSerial++;
  slot.trigger = collider.isTrigger();
  if (watches.size() < colliders.size()) watches.resize(colliders.size());
  Watch& watch = watches[static_cast<std::size_t>(index)];
  watch = Watch{};
  watch.transform = &collider.transform();
  watch.object = &collider.sceneObject();
  collider._slot = index;
  ++colliderCount;
  SyncCollider(index);
  if (collider.isTrigger()) {
    triggers.push_back(index);
    // Room for a crowd inside from the start: growing it as the first guards walk in would be a
    // steady frame's allocation.
    slot.inside.reserve(32);
    return;
  }
  slot.bulletShape = MakeBulletShape(slot.local);
  RigidBody* body = collider.GetComponent<RigidBody>();
  if (body && body->_world && body->_slot >= 0) {
    slot.body = body->_slot;
    bodies[body->_slot].colliders.push_back(index);
    RebuildBody(body->_slot);
  } else {
    MakeStatic(index);
  }
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider, bool notify) {
  int index = collider._slot;
  ColliderSlot& slot = colliders[index];
  const Watch& watch = watches[static_cast<std::size_t>(index)];
  if (slot.treeLayer >= 0) ColliderChanged(-1, {}, 0, slot.treeLayer, watch.position, slot.reach);
  RemoveLeaf(slot);
  DropStatic(slot);
  if (slot.body >= 0) {
    auto& list = bodies[slot.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
    int body = slot.body;
    slot.body = -1;
    RebuildBody(body);
  }
  slot.bulletShape.reset();
  std::vector<SlotRef> holders, contents;
  LeaveVolumes(index, holders, contents);
  slot.collider = nullptr;
  slot.serial = 0;
  watches[static_cast<std::size_t>(index)] = Watch{};
  collider._world = nullptr;
  collider._slot = -1;
  freeColliders.push_back(index);
  --colliderCount;
  if (!notify) return;
  for (const SlotRef& holder : holders)
    if (Valid(holder)) engine.SendVolumeExited(colliders[holder.slot].collider->sceneObject(), collider);
  // A trigger that is being destroyed tells nothing to its own object's behaviours, which
  // have already heard their OnDestroy.
  SceneObject& owner = collider.sceneObject();
  if (Detail::BeingDestroyed(owner)) return;
  for (const SlotRef& other : contents)
    if (Valid(other)) engine.SendVolumeExited(owner, *colliders[other.slot].collider);
}

void PhysicsWorld::Impl::ColliderChanged(int layerBefore, const Vector3& before, float reachBefore, int layer,
                                         const Vector3& at, float reach) {
  ++colliderChanges;
  layerChanged[layer] = colliderChanges;
  if (layerBefore >= 0) layerChanged[layerBefore] = colliderChanges;
  if (!loggedSince) return;
  ColliderChange& change = changeLog[colliderChanges % kChangeLog];
  change.version = colliderChanges;
  change.layers = 1u << layer;
  for (int i = 0; i < 3; ++i) {
    // Widened so that no rounding in placing the solid or in a query's own test can step outside.
    const float pad = 0.01f + 1e-5f * std::abs(at[i]);
    change.min[i] = at[i] - reach - pad;
    change.max[i] = at[i] + reach + pad;
  }
  if (layerBefore < 0) return;
  change.layers |= 1u << layerBefore;
  for (int i = 0; i < 3; ++i) {
    const float pad = 0.01f + 1e-5f * std::abs(before[i]);
    change.min[i] = std::min(change.min[i], before[i] - reachBefore - pad);
    change.max[i] = std::max(change.max[i], before[i] + reachBefore + pad);
  }
}

void PhysicsWorld::Impl::SyncAll() {
  for (BodySlot& slot : bodies)
    if (slot.rigidBody && slot.body) SyncBody(slot);
  // Most colliders stand still: each is looked at through its watch and its transform alone.
  for (std::size_t i = 0; i < watches.size(); ++i) {
    const Watch& watch = watches[i];
    if (!watch.transform) continue;
    const Transform& placement = *watch.transform;
    // Unchanged since the last sync, when every watch was brought up to date: only a new layer
    // (which stamps no transform) can be news.
    if (!watch.resync && !placement.MovedSince(syncedVersion)) {
      if (watch.object->layer() == watch.layer) continue;
    } else if (!watch.resync && placement.position() == watch.position && placement.rotation() == watch.rotation &&
        placement.lossyScale() == watch.scale && watch.object->layer() == watch.layer)
      continue;
    SyncCollider(static_cast<int>(i));
  }
  trees.Balance();
  // Grids follow their still colliders here rather than at the first cast that needs them: a layer
  // first asked about late (the radar's first guard in range) would otherwise allocate in a steady
  // frame. Only what changed is rebuilt, and a layer of a few is left to its tree at no cost.
  for (int layer = 0; layer < Trees::kLayers; ++layer)
    if (grids[layer].stale) BuildGrid(layer);
  syncedVersion = Transform::placementVersion();
  dirty = false;
}

// The facade --------------------------------------------------------------------------------------

namespace {
// Queries run many times a frame; finding the subsystem is cached for the one engine that exists.
Engine* gCachedEngine = nullptr;
PhysicsWorld* gCachedWorld = nullptr;
}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (gCachedEngine == &engine && gCachedWorld) return *gCachedWorld;
  PhysicsWorld* world = engine.FindSubsystem<PhysicsWorld>();
  if (!world) world = &engine.AddSubsystem<PhysicsWorld>(engine);
  gCachedEngine = &engine;
  gCachedWorld = world;
  return *world;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>(engine)) {
  Vector3 gravity(0, -9.81f, 0);
  const Json& settings = engine.buildList().physics;
  if (auto at = settings.find("gravity"); at != settings.end()) {
    bool ok = at->is_array() && at->size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) ok = (*at)[i].is_number();
    if (ok)
      gravity = {(*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>()};
    else
      Log::Error(ContentError("build.json", "/physics/gravity", "expected [x, y, z]; [0, -9.81, 0] is used"));
  }
  SetGravity(gravity);
}

PhysicsWorld::~PhysicsWorld() {
  if (gCachedWorld == this) {
    gCachedWorld = nullptr;
    gCachedEngine = nullptr;
  }
}

Vector3 PhysicsWorld::gravity() const { return FromBullet(_impl->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& value) {
  _impl->dynamics.setGravity(ToBullet(value));
  for (Impl::BodySlot& slot : _impl->bodies)
    if (slot.body && slot.rigidBody->_useGravity) slot.body->setGravity(ToBullet(value));
}

int PhysicsWorld::colliderCount() const { return _impl->colliderCount; }
int PhysicsWorld::bodyCount() const { return _impl->bodyCount; }
int PhysicsWorld::jointCount() const {
  int count = 0;
  for (const auto& entry : _impl->joints)
    if (entry->constraint) ++count;
  return count;
}

void PhysicsWorld::SyncTransforms() { _impl->EnsureSynced(); }

uint64_t PhysicsWorld::collidersVersion() {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  if (!impl.loggedSince) impl.loggedSince = impl.colliderChanges + 1;
  return impl.colliderChanges;
}

bool PhysicsWorld::CollidersChangedIn(const Vector3& min, const Vector3& max, int layerMask, uint64_t version) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  if (version >= impl.colliderChanges) return false;
  // Older than the ring holds, or than the first change kept: there is no telling.
  if (!impl.loggedSince || version + 1 < impl.loggedSince || impl.colliderChanges - version > Impl::kChangeLog)
    return true;
  for (uint64_t at = impl.colliderChanges; at > version; --at) {
    const Impl::ColliderChange& change = impl.changeLog[at % Impl::kChangeLog];
    if ((change.layers & static_cast<uint32_t>(layerMask)) && change.min[0] <= max.x && change.max[0] >= min.x &&
        change.min[1] <= max.y && change.max[1] >= min.y && change.min[2] <= max.z && change.max[2] >= min.z)
      return true;
  }
  return false;
}

void PhysicsWorld::OnFixedStep(float seconds) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  impl.ResolveJoints();
  if (impl.bodyCount > 0) {
    impl.CatchUpStatics();
    impl.dynamics.stepSimulation(seconds, 0);
    impl.WriteBack();
    impl.EnsureSynced();
  }
  impl.UpdateVolumes();
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider._world) return;
  collider._world = this;
  _impl->AddCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
  if (collider._world != this) return;
  _impl->RemoveCollider(collider, notify);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  if (collider._world != this) return;
  _impl->colliders[collider._slot].shapeDirty = true;
  _impl->watches[static_cast<std::size_t>(collider._slot)].resync = true;
  _impl->dirty = true;
}

void PhysicsWorld::Add(RigidBody& body) {
  if (body._world) return;
  body._world = this;
  _impl->AddBody(body);
}

void PhysicsWorld::Remove(RigidBody& body) {
  if (body._world != this) return;
  _impl->RemoveBody(body);
}

void PhysicsWorld::SettingsChanged(RigidBody& body) {
  if (body._world != this || !body._body) return;
  Impl::BodySlot& slot = _impl->bodies[body._slot];
  // Bullet files kinematic and simulated bodies in different groups: re-enter to change.
  _impl->dynamics.removeRigidBody(slot.body.get());
  _impl->ApplySettings(slot, true);
  _impl->dynamics.addRigidBody(slot.body.get());
}

void PhysicsWorld::Add(Joint& joint) {
  if (joint._world) return;
  joint._world = this;
  auto entry = std::make_unique<Impl::JointEntry>();
  entry->joint = &joint;
  _impl->joints.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Joint& joint) {
  if (joint._world != this) return;
  auto& joints = _impl->joints;
  auto at = std::find_if(joints.begin(), joints.end(), [&](const auto& entry) { return entry->joint == &joint; });
  if (at != joints.end()) {
    _impl->DropConstraint(**at);
    joints.erase(at);
  }
  joint._world = nullptr;
  joint._constraint = nullptr;
}

void PhysicsWorld::SettingsChanged(Joint& joint) {
  if (joint._world != this) return;
  for (auto& entry : _impl->joints)
    if (entry->joint == &joint) {
      _impl->DropConstraint(*entry);
      entry->reported = false;
    }
}

}  // namespace Platform
