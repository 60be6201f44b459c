#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::FromBullet;
using Detail::ToBullet;

namespace {

// Bullet's solver degenerates on shapes thinner than this; queries keep the exact size.
constexpr float kMinBulletExtent = 1e-3f;
// Moving leaves get this much slack in the tree, so small moves do not re-insert them.
constexpr float kLeafSlack = 0.05f;
// Leaf boxes are widened by this much so that float rounding never culls a grazing exact hit.
constexpr float kLeafPadding = 1e-3f;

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

struct SlotRef {
  int slot;
  uint64_t serial;
};

bool BySerial(const SlotRef& a, const SlotRef& b) { return a.serial < b.serial; }

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderSlot {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    btDbvtNode* leaf = nullptr;
    Collider::LocalShape local;
    ColliderShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool placed = false;
    bool shapeDirty = true;
    // Non-trigger colliders only: the solid Bullet's dynamics collide with.
    std::unique_ptr<btCollisionShape> bulletShape;
    // Static colliders: their object in the dynamics world.
    std::unique_ptr<btCollisionObject> object;
    int body = -1;
    // Triggers: the colliders inside, by serial.
    std::vector<SlotRef> inside;
  };

  struct BodySlot {
    RigidBody* rigidBody = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> colliders;
    // The object's placement as last read or written, to tell code's moves from the body's own.
    Vector3 position;
    Quaternion rotation;
  };

  struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    int ownBody = -1;
    int otherBody = -1;
    bool reported = false;
  };

  struct VolumeEvent {
    SlotRef trigger;
    SlotRef other;
    bool enter;
  };

  // What Bullet's user indices of an object say it is: index2 the kind, index the slot.
  static constexpr int kStaticObject = 1;
  static constexpr int kBodyObject = 2;

  // Bullet's own filter groups first; then a body keeps out of the layers it excludes.
  struct PairFilter final : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
      const auto& first = *static_cast<const btCollisionObject*>(a->m_clientObject);
      const auto& second = *static_cast<const btCollisionObject*>(b->m_clientObject);
      return !impl->Excludes(first, second) && !impl->Excludes(second, first);
    }
  };

  explicit Impl(Engine& owner)
      : engine(owner), dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    // Static colliders rarely move; those that do update their own boxes.
    dynamics.setForceUpdateAllAabbs(false);
    pairFilter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Overlaps are undone by moving the bodies apart, never by giving them speed: a body that code
    // placed inside a wall is set back beside it at the next step and does not drift off after.
    btContactSolverInfo& info = dynamics.getSolverInfo();
    info.m_splitImpulse = true;
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_erp2 = 1;
    stack.reserve(128);
    candidates.reserve(64);
    found.reserve(64);
    events.reserve(64);
    writeOrder.reserve(64);
  }

  ~Impl() {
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

  Engine& engine;
  PairFilter pairFilter;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  btDbvt tree;

  std::vector<ColliderSlot> colliders;
  std::vector<int> freeColliders;
  std::vector<int> triggers;
  std::vector<BodySlot> bodies;
  std::vector<int> freeBodies;
  int bodyCount = 0;
  int colliderCount = 0;
  std::vector<std::unique_ptr<JointEntry>> joints;
  uint64_t nextSerial = 1;
  uint64_t syncedVersion = 0;
  bool dirty = true;

  // Scratch space reused by every query and step, so steady-state frames allocate nothing.
  std::vector<const btDbvtNode*> stack;
  std::vector<int> candidates;
  std::vector<SlotRef> found;
  std::vector<VolumeEvent> events;
  std::vector<std::pair<int, int>> writeOrder;

  int LayerOf(const btCollisionObject& object) const {
    if (object.getUserIndex2() == kStaticObject) return colliders[object.getUserIndex()].collider->sceneObject().layer();
    if (object.getUserIndex2() == kBodyObject) return bodies[object.getUserIndex()].rigidBody->sceneObject().layer();
    return -1;
  }

  bool Excludes(const btCollisionObject& body, const btCollisionObject& other) const {
    if (body.getUserIndex2() != kBodyObject) return false;
    const int mask = bodies[body.getUserIndex()].rigidBody->_excludeLayers.mask;
    return mask != 0 && LayerMask::Contains(mask, LayerOf(other));
  }

  // Colliders ------------------------------------------------------------------------------

  bool Valid(const SlotRef& ref) const {
    return ref.slot >= 0 && ref.slot < static_cast<int>(colliders.size()) && colliders[ref.slot].collider &&
           colliders[ref.slot].serial == ref.serial;
  }

  void UpdateLeaf(int index) {
    ColliderSlot& slot = colliders[index];
    Vector3 min, max;
    slot.shape.Bounds(min, max);
    Vector3 pad(kLeafPadding, kLeafPadding, kLeafPadding);
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(min - pad), ToBullet(max + pad));
    if (!slot.leaf) {
      slot.leaf = tree.insert(volume, nullptr);
      slot.leaf->dataAsInt = index;
    } else {
      tree.update(slot.leaf, volume, kLeafSlack);
    }
  }

  std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider::LocalShape& local) {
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

  btTransform StaticPlacement(const ColliderSlot& slot) const { return ToBullet(slot.shape.center, slot.rotation); }

  void MakeStatic(int index) {
    ColliderSlot& slot = colliders[index];
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.bulletShape.get());
    slot.object->setWorldTransform(StaticPlacement(slot));
    slot.object->setCollisionFlags(slot.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    slot.object->setUserIndex(index);
    slot.object->setUserIndex2(kStaticObject);
    // Bullet's filter groups keep static objects from pairing with each other.
    dynamics.addCollisionObject(slot.object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  void DropStatic(ColliderSlot& slot) {
    if (!slot.object) return;
    dynamics.removeCollisionObject(slot.object.get());
    slot.object.reset();
  }

  // Brings the collider to its object's placement and scale.
  void SyncCollider(int index) {
    ColliderSlot& slot = colliders[index];
    const Transform& placement = slot.collider->transform();
    Vector3 position = placement.position();
    Quaternion rotation = placement.rotation();
    Vector3 scale = placement.lossyScale();
    bool moved = !slot.placed || !(position == slot.position) || !(rotation == slot.rotation);
    bool reshaped = !slot.placed || slot.shapeDirty || !(scale == slot.scale);
    if (!moved && !reshaped) return;
    slot.placed = true;
    slot.position = position;
    slot.rotation = rotation;
    slot.scale = scale;
    if (reshaped) {
      slot.local = slot.collider->ScaledShape(scale);
      slot.shapeDirty = false;
    }
    slot.shape = Collider::Place(slot.local, position, rotation);
    UpdateLeaf(index);
    if (slot.collider->isTrigger()) return;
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
      slot.object->setWorldTransform(StaticPlacement(slot));
      dynamics.updateSingleAabb(slot.object.get());
    }
  }

  void AddCollider(Collider& collider) {
    if (std::string fault = collider.FieldFault(); !fault.empty()) Log::Error(Describe(collider) + ": " + fault);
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
    collider._slot = index;
    ++colliderCount;
    SyncCollider(index);
    if (collider.isTrigger()) {
      triggers.push_back(index);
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

  void RemoveCollider(Collider& collider, bool notify) {
    int index = collider._slot;
    ColliderSlot& slot = colliders[index];
    SlotRef self{index, slot.serial};
    if (slot.leaf) tree.remove(slot.leaf);
    slot.leaf = nullptr;
    DropStatic(slot);
    if (slot.body >= 0) {
      auto& list = bodies[slot.body].colliders;
      list.erase(std::remove(list.begin(), list.end(), index), list.end());
      int body = slot.body;
      slot.body = -1;
      RebuildBody(body);
    }
    slot.bulletShape.reset();
    // Leaving is an exit from every volume it was in, and for a trigger, of everything in it.
    std::vector<SlotRef> holders;
    for (int trigger : triggers) {
      auto& inside = colliders[trigger].inside;
      auto at = std::find_if(inside.begin(), inside.end(), [&](const SlotRef& r) { return r.serial == self.serial; });
      if (at == inside.end()) continue;
      inside.erase(at);
      holders.push_back({trigger, colliders[trigger].serial});
    }
    std::vector<SlotRef> contents;
    contents.swap(slot.inside);
    triggers.erase(std::remove(triggers.begin(), triggers.end(), index), triggers.end());
    slot.collider = nullptr;
    slot.serial = 0;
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
    if (BeingDestroyed(owner)) return;
    for (const SlotRef& other : contents)
      if (Valid(other)) engine.SendVolumeExited(owner, *colliders[other.slot].collider);
  }

  // Bodies ---------------------------------------------------------------------------------

  float BodyMass(RigidBody& rigidBody, bool report) {
    if (rigidBody._isKinematic) return 0;
    if (rigidBody._mass > 0 && std::isfinite(rigidBody._mass)) return rigidBody._mass;
    if (report) Log::Error(Describe(rigidBody) + ": mass must be a positive number; 1 is used");
    return 1;
  }

  void ApplySettings(BodySlot& slot, bool report) {
    RigidBody& rigidBody = *slot.rigidBody;
    btRigidBody& body = *slot.body;
    float mass = BodyMass(rigidBody, report);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && slot.compound->getNumChildShapes() > 0) slot.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    auto damping = [](float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
    body.setDamping(damping(rigidBody._drag), damping(rigidBody._angularDrag));
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidBody._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rigidBody._useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet scales every push by these factors, per world axis.
    body.setLinearFactor(ToBullet(rigidBody.linearFreedom()));
    body.setAngularFactor(ToBullet(rigidBody.angularFreedom()));
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    if (rigidBody._isKinematic)
      body.forceActivationState(DISABLE_DEACTIVATION);
    else
      body.forceActivationState(ACTIVE_TAG);
    // Fast pieces (a ragdoll's death push) would pass through thin walls in one step.
    btVector3 center;
    btScalar radius = 0;
    if (slot.compound->getNumChildShapes() > 0) slot.compound->getBoundingSphere(center, radius);
    if (radius > 0) {
      body.setCcdMotionThreshold(radius * 0.5f);
      body.setCcdSweptSphereRadius(radius * 0.4f);
    }
  }

  void CreateBody(int index, bool report) {
    BodySlot& slot = bodies[index];
    RigidBody& rigidBody = *slot.rigidBody;
    slot.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(slot.colliders.size()));
    for (int collider : slot.colliders) {
      ColliderSlot& part = colliders[collider];
      slot.compound->addChildShape(ToBullet(part.local.center, Quaternion::Identity()), part.bulletShape.get());
    }
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, slot.compound.get(), btVector3(1, 1, 1));
    slot.body = std::make_unique<btRigidBody>(info);
    const Transform& placement = rigidBody.transform();
    slot.position = placement.position();
    slot.rotation = placement.rotation();
    btTransform start = ToBullet(slot.position, slot.rotation);
    slot.body->setWorldTransform(start);
    slot.body->setInterpolationWorldTransform(start);
    slot.body->setUserIndex(index);
    slot.body->setUserIndex2(kBodyObject);
    ApplySettings(slot, report);
    if (!rigidBody._isKinematic) {
      slot.body->setLinearVelocity(ToBullet(rigidBody._velocity) * slot.body->getLinearFactor());
      slot.body->setAngularVelocity(ToBullet(rigidBody._angularVelocity) * slot.body->getAngularFactor());
    }
    dynamics.addRigidBody(slot.body.get());
    rigidBody._body = slot.body.get();
  }

  void DestroyBody(int index) {
    BodySlot& slot = bodies[index];
    if (!slot.body) return;
    DropConstraintsOf(index);
    RigidBody& rigidBody = *slot.rigidBody;
    rigidBody._velocity = FromBullet(slot.body->getLinearVelocity());
    rigidBody._angularVelocity = FromBullet(slot.body->getAngularVelocity());
    dynamics.removeRigidBody(slot.body.get());
    slot.body.reset();
    slot.compound.reset();
    rigidBody._body = nullptr;
  }

  // The body's solid changed: Bullet keeps collision data per child shape, so start afresh.
  void RebuildBody(int index) {
    DestroyBody(index);
    CreateBody(index, false);
  }

  void AddBody(RigidBody& rigidBody) {
    int index;
    if (!freeBodies.empty()) {
      index = freeBodies.back();
      freeBodies.pop_back();
    } else {
      index = static_cast<int>(bodies.size());
      bodies.emplace_back();
    }
    BodySlot& slot = bodies[index];
    slot = BodySlot{};
    slot.rigidBody = &rigidBody;
    slot.serial = nextSerial++;
    rigidBody._slot = index;
    ++bodyCount;
    std::vector<Collider*> own;
    rigidBody.sceneObject().GetComponents(own);
    for (Collider* collider : own) {
      if (!collider->_world || collider->isTrigger()) continue;
      ColliderSlot& part = colliders[collider->_slot];
      DropStatic(part);
      part.body = index;
      slot.colliders.push_back(collider->_slot);
    }
    CreateBody(index, true);
  }

  void RemoveBody(RigidBody& rigidBody) {
    int index = rigidBody._slot;
    DestroyBody(index);
    BodySlot& slot = bodies[index];
    for (int collider : slot.colliders) {
      colliders[collider].body = -1;
      MakeStatic(collider);
    }
    slot = BodySlot{};
    rigidBody._slot = -1;
    rigidBody._world = nullptr;
    freeBodies.push_back(index);
    --bodyCount;
  }

  void SyncBody(BodySlot& slot) {
    const Transform& placement = slot.rigidBody->transform();
    Vector3 position = placement.position();
    Quaternion rotation = placement.rotation();
    if (position == slot.position && rotation == slot.rotation) return;
    slot.position = position;
    slot.rotation = rotation;
    btTransform moved = ToBullet(position, rotation);
    slot.body->setWorldTransform(moved);
    if (!slot.rigidBody->_isKinematic) {
      // Moved by code: a teleport, velocity kept.
      slot.body->setInterpolationWorldTransform(moved);
      slot.body->activate(true);
    }
    dynamics.updateSingleAabb(slot.body.get());
  }

  void WriteBack() {
    writeOrder.clear();
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
      BodySlot& slot = bodies[i];
      if (!slot.rigidBody || !slot.body || slot.rigidBody->_isKinematic || !slot.body->isActive()) continue;
      writeOrder.emplace_back(DepthOf(slot.rigidBody->transform()), i);
    }
    // Parents first: moving a parent carries its children, which are then placed themselves.
    std::sort(writeOrder.begin(), writeOrder.end());
    for (const auto& [depth, index] : writeOrder) {
      BodySlot& slot = bodies[index];
      const btTransform& placed = slot.body->getWorldTransform();
      Transform& transform = slot.rigidBody->transform();
      transform.SetPosition(FromBullet(placed.getOrigin()));
      // A body that cannot turn keeps the rotation code gave it, bit for bit.
      if (!Holds(slot.rigidBody->_constraints, RigidBodyConstraints::FreezeRotation))
        transform.SetRotation(FromBullet(placed.getRotation()));
      slot.position = transform.position();
      slot.rotation = transform.rotation();
    }
  }

  // Joints ---------------------------------------------------------------------------------

  void DropConstraint(JointEntry& entry) {
    if (!entry.constraint) return;
    dynamics.removeConstraint(entry.constraint.get());
    entry.constraint.reset();
    entry.joint->_constraint = nullptr;
    entry.ownBody = entry.otherBody = -1;
  }

  void DropConstraintsOf(int body) {
    for (auto& entry : joints)
      if (entry->constraint && (entry->ownBody == body || entry->otherBody == body)) DropConstraint(*entry);
  }

  void ResolveJoints() {
    for (auto& entry : joints) {
      if (entry->constraint) continue;
      Joint& joint = *entry->joint;
      RigidBody* own = joint.GetComponent<RigidBody>();
      if (!own) {
        if (!entry->reported) Log::Error(Describe(joint) + ": needs a RigidBody on its object");
        entry->reported = true;
        continue;
      }
      RigidBody* other = joint._connectedBody.Get();
      // A connected body that was destroyed leaves the joint with nothing to hold.
      if (!other && joint._connectedBody.AnchorHandle()) continue;
      if (other == own) {
        if (!entry->reported) Log::Error(Describe(joint) + ": connectedBody is its own body");
        entry->reported = true;
        continue;
      }
      if (!own->_body || (other && !other->_body)) continue;
      const Transform& placement = joint.transform();
      Vector3 axis = placement.TransformDirection(joint._axis).Normalized();
      if (axis == Vector3::Zero()) axis = placement.right();
      Vector3 anchor = placement.TransformPoint(joint._anchor);
      entry->constraint = joint.CreateConstraint(*own->_body, other ? other->_body : nullptr, ToBullet(anchor), ToBullet(axis));
      dynamics.addConstraint(entry->constraint.get(), true);
      entry->ownBody = own->_slot;
      entry->otherBody = other ? other->_slot : -1;
      joint._constraint = entry->constraint.get();
    }
  }

  // Sync and volumes -----------------------------------------------------------------------

  void SyncAll() {
    for (BodySlot& slot : bodies)
      if (slot.rigidBody && slot.body) SyncBody(slot);
    for (int i = 0; i < static_cast<int>(colliders.size()); ++i)
      if (colliders[i].collider) SyncCollider(i);
    syncedVersion = Transform::placementVersion();
    dirty = false;
  }

  void EnsureSynced() {
    if (dirty || syncedVersion != Transform::placementVersion()) SyncAll();
  }

  template <class Visit>
  void QueryBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    if (!tree.m_root) return;
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(min), ToBullet(max));
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      if (!::Intersect(node->volume, volume)) continue;
      if (node->isleaf()) {
        if (!visit(node->dataAsInt)) return;
      } else {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      }
    }
  }

  void UpdateVolumes() {
    events.clear();
    for (int trigger : triggers) {
      ColliderSlot& slot = colliders[trigger];
      Vector3 min, max;
      slot.shape.Bounds(min, max);
      candidates.clear();
      QueryBox(min, max, [&](int index) {
        candidates.push_back(index);
        return true;
      });
      found.clear();
      SceneObject& owner = slot.collider->sceneObject();
      for (int index : candidates) {
        ColliderSlot& other = colliders[index];
        if (index == trigger || &other.collider->sceneObject() == &owner) continue;
        if (slot.shape.Overlaps(other.shape)) found.push_back({index, other.serial});
      }
      std::sort(found.begin(), found.end(), BySerial);
      SlotRef self{trigger, slot.serial};
      auto before = slot.inside.begin(), beforeEnd = slot.inside.end();
      auto now = found.begin(), nowEnd = found.end();
      while (before != beforeEnd || now != nowEnd) {
        if (now == nowEnd || (before != beforeEnd && before->serial < now->serial)) {
          events.push_back({self, *before++, false});
        } else if (before == beforeEnd || now->serial < before->serial) {
          events.push_back({self, *now++, true});
        } else {
          ++before, ++now;
        }
      }
    }
    // Handlers may switch colliders off or destroy them; each event is checked as it comes.
    for (std::size_t i = 0; i < events.size(); ++i) {
      VolumeEvent event = events[i];
      if (!Valid(event.trigger) || !Valid(event.other)) continue;
      ColliderSlot& slot = colliders[event.trigger.slot];
      auto at = std::lower_bound(slot.inside.begin(), slot.inside.end(), event.other, BySerial);
      bool holds = at != slot.inside.end() && at->serial == event.other.serial;
      if (event.enter == holds) continue;
      if (event.enter)
        slot.inside.insert(at, event.other);
      else
        slot.inside.erase(at);
      SceneObject& owner = slot.collider->sceneObject();
      Collider& other = *colliders[event.other.slot].collider;
      if (event.enter)
        engine.SendVolumeEntered(owner, other);
      else
        engine.SendVolumeExited(owner, other);
    }
  }
};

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

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, int layerMask) {
  RaycastHit hit;
  return LineCast(start, end, hit, layerMask);
}

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  Vector3 delta = end - start;
  if (delta == Vector3::Zero() || !impl.tree.m_root) return false;
  float inverse[3];
  for (int i = 0; i < 3; ++i) inverse[i] = delta[i] != 0 ? 1.0f / delta[i] : 0.0f;
  float best = 1;
  int bestSlot = -1;
  Vector3 bestNormal;
  impl.stack.clear();
  impl.stack.push_back(impl.tree.m_root);
  while (!impl.stack.empty()) {
    const btDbvtNode* node = impl.stack.back();
    impl.stack.pop_back();
    // The segment against the node's box, clipped to the nearest hit so far.
    const btVector3& min = node->volume.Mins();
    const btVector3& max = node->volume.Maxs();
    float enter = 0, exit = best;
    bool misses = false;
    for (int i = 0; i < 3 && !misses; ++i) {
      float origin = start[i];
      if (delta[i] == 0) {
        misses = origin < min[i] || origin > max[i];
        continue;
      }
      float t1 = (min[i] - origin) * inverse[i], t2 = (max[i] - origin) * inverse[i];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
      misses = enter > exit;
    }
    if (misses) continue;
    if (!node->isleaf()) {
      impl.stack.push_back(node->childs[0]);
      impl.stack.push_back(node->childs[1]);
      continue;
    }
    int index = node->dataAsInt;
    Impl::ColliderSlot& slot = impl.colliders[index];
    if (!LayerMask::Contains(layerMask, slot.collider->sceneObject().layer())) continue;
    float fraction;
    Vector3 normal;
    if (!slot.shape.IntersectSegment(start, delta, fraction, normal)) continue;
    // Equal distances go to the collider that entered the world first, so results never depend
    // on the tree's layout.
    if (fraction < best || (fraction == best && (bestSlot < 0 || slot.serial < impl.colliders[bestSlot].serial))) {
      best = fraction;
      bestSlot = index;
      bestNormal = normal;
    }
  }
  if (bestSlot < 0) return false;
  hit.collider = impl.colliders[bestSlot].collider;
  hit.point = start + delta * best;
  hit.normal = bestNormal;
  hit.distance = best * delta.Magnitude();
  return true;
}

bool PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              int layerMask) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  ColliderShape box = ColliderShape::Box(center, orientation, halfExtents);
  Vector3 min, max;
  box.Bounds(min, max);
  bool any = false;
  impl.QueryBox(min, max, [&](int index) {
    Impl::ColliderSlot& slot = impl.colliders[index];
    if (LayerMask::Contains(layerMask, slot.collider->sceneObject().layer()) && box.Overlaps(slot.shape)) any = true;
    return !any;
  });
  return any;
}

void PhysicsWorld::OnFixedStep(float seconds) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  impl.ResolveJoints();
  if (impl.bodyCount > 0) {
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
