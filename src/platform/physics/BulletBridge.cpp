// The world's Bullet side: the dynamics world and its settings, the solids made from colliders,
// and the static objects that stand for colliders without a body.
#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::ToBullet;

namespace {
// Bullet's solver degenerates on shapes thinner than this; queries keep the exact size.
constexpr float kMinBulletExtent = 1e-3f;
bool gKeepStillBoxes = true;

// Bullet's broadphase keeps its proxies in lists by the step that last updated them (a proxy
// left alone for two steps moves to its tree of fixed ones); these are its own list operations.
void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
void Link(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}
}  // namespace

void PhysicsWorld::SetKeepStillBoxes(bool keep) { gKeepStillBoxes = keep; }

void PhysicsWorld::Impl::Dynamics::updateAabbs() {
  btDbvtBroadphase& bp = impl->broadphase;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    const bool still = object->getUserIndex2() == kStaticObject;
    if (still && gKeepStillBoxes && impl->colliders[object->getUserIndex()].bulletBoxCurrent) {
      auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
      // What setAabb does with the box a proxy of the dynamic tree already has: it counts the call,
      // finds the leaf holding it, and files the proxy under the current step.
      if (proxy->stage != btDbvtBroadphase::STAGECOUNT &&
          proxy->leaf->volume.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax))) {
        ++bp.m_updates_call;
        Unlink(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->stage = bp.m_stageCurrent;
        Link(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
        continue;
      }
    }
    updateSingleAabb(object);
    if (still) impl->colliders[object->getUserIndex()].bulletBoxCurrent = true;
  }
}

PhysicsWorld::Impl::Impl(Engine& owner)
    : engine(owner), dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
  // Static colliders rarely move; those that do update their own boxes.
  dynamics.setForceUpdateAllAabbs(false);
  pairFilter.impl = this;
  dynamics.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Overlaps are undone by moving the bodies apart, never by giving them speed: a body that code
  // placed inside a wall is set back beside it at the next step and does not drift off after.
  btContactSolverInfo& info = dynamics.getSolverInfo();
  info.m_splitImpulse = true;
  info.m_splitImpulsePenetrationThreshold = 0;
  info.m_erp2 = 1;
  stack.reserve(128);
  candidates.reserve(64);
  gathered.near.reserve(64);
  found.reserve(64);
  events.reserve(64);
  writeOrder.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world reaches into every object it holds as it goes, so empty it first.
  for (auto& entry : joints) {
    if (entry->constraint) dynamics.removeConstraint(entry->constraint.get());
    if (entry->joint) {
      entry->joint->_world = nullptr;
      entry->joint->_constraint = nullptr;
    }
  }
  joints.clear();
  for (BodySlot& slot : bodies) {
    if (!slot.rigidBody) continue;
    dynamics.removeRigidBody(slot.body.get());
    slot.rigidBody->_world = nullptr;
    slot.rigidBody->_body = nullptr;
  }
  for (ColliderSlot& slot : colliders) {
    if (!slot.collider) continue;
    if (slot.object) dynamics.removeCollisionObject(slot.object.get());
    slot.collider->_world = nullptr;
    slot.collider->_slot = -1;
  }
  bodies.clear();
  colliders.clear();
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto& first = *static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto& second = *static_cast<const btCollisionObject*>(b->m_clientObject);
  return !impl->Excludes(first, second) && !impl->Excludes(second, first);
}

int PhysicsWorld::Impl::LayerOf(const btCollisionObject& object) const {
  if (object.getUserIndex2() == kStaticObject) return colliders[object.getUserIndex()].collider->sceneObject().layer();
  if (object.getUserIndex2() == kBodyObject) return bodies[object.getUserIndex()].rigidBody->sceneObject().layer();
  return -1;
}

bool PhysicsWorld::Impl::Excludes(const btCollisionObject& body, const btCollisionObject& other) const {
  if (body.getUserIndex2() != kBodyObject) return false;
  const int mask = bodies[body.getUserIndex()].rigidBody->_excludeLayers.mask;
  return mask != 0 && LayerMask::Contains(mask, LayerOf(other));
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeBulletShape(const Collider::LocalShape& local) {
  switch (local.kind) {
    case ColliderShape::Kind::Box: {
      btVector3 half(std::max(local.halfExtents.x, kMinBulletExtent), std::max(local.halfExtents.y, kMinBulletExtent),
                     std::max(local.halfExtents.z, kMinBulletExtent));
      auto box = std::make_unique<btBoxShape>(half);
      // The margin lies inside the box's faces; thin boxes need a thinner one.
      box->setMargin(std::min(box->getMargin(), half[half.minAxis()] * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(local.radius, kMinBulletExtent));
    case ColliderShape::Kind::Capsule: {
      float radius = std::max(local.radius, kMinBulletExtent);
      float height = 2 * local.halfSegment;
      if (height < kMinBulletExtent) return std::make_unique<btSphereShape>(radius);
      if (local.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
      if (local.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
      return std::make_unique<btCapsuleShape>(radius, height);
    }
  }
  return std::make_unique<btSphereShape>(kMinBulletExtent);
}

btTransform PhysicsWorld::Impl::StaticPlacement(int index) {
  EnsureShape(index);
  return ToBullet(colliders[index].shape.center, watches[static_cast<std::size_t>(index)].rotation);
}

void PhysicsWorld::Impl::MakeStatic(int index) {
  ColliderSlot& slot = colliders[index];
  slot.object = std::make_unique<btCollisionObject>();
  slot.object->setCollisionShape(slot.bulletShape.get());
  slot.object->setWorldTransform(StaticPlacement(index));
  slot.object->setCollisionFlags(slot.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  slot.object->setUserIndex(index);
  slot.object->setUserIndex2(kStaticObject);
  slot.bulletStale = false;
  // Bullet gives a new object its box without the contact margin that every update adds.
  slot.bulletBoxCurrent = false;
  // Bullet's filter groups keep static objects from pairing with each other.
  dynamics.addCollisionObject(slot.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::DropStatic(ColliderSlot& slot) {
  if (!slot.object) return;
  dynamics.removeCollisionObject(slot.object.get());
  slot.object.reset();
  slot.bulletStale = false;
}

void PhysicsWorld::Impl::MoveStatic(int index) {
  ColliderSlot& slot = colliders[index];
  // Static objects pair only with bodies: without one, moving Bullet's copy is work nobody reads.
  if (bodyCount == 0) {
    slot.bulletStale = true;
    slot.bulletBoxCurrent = false;
    anyStale = true;
    return;
  }
  slot.object->setWorldTransform(StaticPlacement(index));
  dynamics.updateSingleAabb(slot.object.get());
  slot.bulletBoxCurrent = true;
}

void PhysicsWorld::Impl::CatchUpStatics() {
  if (!anyStale) return;
  anyStale = false;
  for (int index = 0; index < static_cast<int>(colliders.size()); ++index) {
    ColliderSlot& slot = colliders[index];
    if (!slot.bulletStale || !slot.object) continue;
    slot.bulletStale = false;
    slot.object->setWorldTransform(StaticPlacement(index));
    dynamics.updateSingleAabb(slot.object.get());
    slot.bulletBoxCurrent = true;
  }
}

}  // namespace Platform
