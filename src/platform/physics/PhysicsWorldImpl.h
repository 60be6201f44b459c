#pragma once

// The inside of PhysicsWorld, shared by its sources and by nothing else:
//   PhysicsWorld.cpp    the facade, and colliders entering, leaving and following their objects;
//   PhysicsBodies.cpp   rigid bodies and joints;
//   PhysicsVolumes.cpp  trigger volumes and their entries and exits;
//   PhysicsQueries.cpp  the collider trees and the queries (LineCast, OverlapBox);
//   BulletBridge.cpp    Bullet's dynamics world, its shapes and its static objects.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Component;
class Joint;
class RigidBody;
class Transform;
class SceneObject;

namespace Detail {

// "Collider of Player/Body" style names for errors.
std::string Describe(const Component& component);
int DepthOf(const Transform& transform);
// Whether the object (or an ancestor) is on its way out, or its scene is.
bool BeingDestroyed(const SceneObject& object);

// A collider slot as it was when a reference was taken; a reused slot has another serial.
struct SlotRef {
  int slot;
  uint64_t serial;
};
inline bool BySerial(const SlotRef& a, const SlotRef& b) { return a.serial < b.serial; }

}  // namespace Detail

struct PhysicsWorld::Impl {
  using SlotRef = Detail::SlotRef;

  // What a sync of a walking collider reads and writes comes first, in as few cache lines as it
  // fits; its placement as last read is in its Watch.
  struct ColliderSlot {
    Collider* collider = nullptr;
    // Its leaf in the tree of its layer, still or moving (see Trees).
    btDbvtNode* leaf = nullptr;
    uint64_t serial = 0;
    int treeLayer = -1;
    int body = -1;
    bool leafMoving = false;
    // Moved since it was first placed (it then stays in its layer's moving tree).
    bool moving = false;
    // A walker's leaf, and its solid with it, lag behind its object until a query asks for its
    // layer (see DeferLeaf); the solid is worked out from its Watch when it is read.
    bool leafPending = false;
    bool shapePending = false;
    bool placed = false;
    bool shapeDirty = true;
    bool trigger = false;  // the collider's isTrigger, which it keeps while in the world
    // How far from its object's position its placed solid can reach (see ColliderChange).
    float reach = 0;
    // The object was moved while no body could meet it; Bullet hears of it before its next step.
    bool bulletStale = false;
    // Its Bullet box has been worked out since its object was last placed (see Dynamics).
    bool bulletBoxCurrent = false;
    ColliderShape shape;
    Collider::LocalShape local;
    // Static colliders: their object in the dynamics world.
    std::unique_ptr<btCollisionObject> object;
    // Non-trigger colliders only: the solid Bullet's dynamics collide with.
    std::unique_ptr<btCollisionShape> bulletShape;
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
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  // The queries' AABB trees: one per layer, and within a layer the colliders that never moved
  // apart from those that did. A query walks only the trees of the layers it asks for, and the
  // walls' tree stays as it was built however many guards walk about.
  struct Trees {
    static constexpr int kLayers = 32;
    btDbvt trees[kLayers][2];
    int leaves[kLayers] = {};
    uint32_t used = 0;  // layers with a leaf
    // Leaves put into or taken from a still tree since it was last rebuilt: trees grown one
    // insertion at a time (a level loading) are lopsided, so a query first rebuilds a still tree
    // that changed a lot; a few changes later (a crate added) are not worth it.
    int stillChanges[kLayers] = {};

    btDbvt& Of(int layer, bool moving) { return trees[layer][moving ? 1 : 0]; }
    void Changed(int layer, bool moving) {
      if (!moving) ++stillChanges[layer];
    }
    void Balance() {
      for (int layer = 0; layer < kLayers; ++layer) {
        if (stillChanges[layer] < 16 || stillChanges[layer] * 8 < leaves[layer]) continue;
        stillChanges[layer] = 0;
        // Bottom-up pairs the nearest boxes first: the tighter tree, but its cost grows with the cube
        // of the leaves (a second for 900 walls). Past a few hundred the layer is answered from its
        // grid (see StillGrid) and its tree serves only trigger volumes: top-down, which is quick.
        if (leaves[layer] <= 256)
          trees[layer][0].optimizeBottomUp();
        else
          trees[layer][0].optimizeTopDown();
      }
    }
  };

  // A flat grid on the ground plane (x and z) over a layer's still colliders, which line casts
  // walk instead of the still tree once the layer has more than a few: a cast visits the cells its segment
  // crosses, nearest first, and stops past its nearest hit, so its cost follows what lies along it
  // and not the number of colliders in the level, as a tree's depth does. Colliders spanning many
  // cells (floors) are kept aside and tested by every cast. Rebuilt when the still tree changes.
  struct StillGrid {
    // A level's walls (a dozen or two) are walked faster as a grid than as a tree too: its cones'
    // rays visited most of an 18-wall tree's nodes. Below this the tree is as quick.
    static constexpr int kMinLeaves = 8;
    bool stale = true;
    bool built = false;  // the layer has enough still colliders to be gridded
    uint64_t builds = 0;  // counts the builds, so that what was gathered from the grid knows its build
    float minX = 0, minZ = 0, cell = 1, inverseCell = 1;
    int columns = 0, rows = 0;
    // Each collider's box, and apart from it its solid, copied into small arrays: a cast reads
    // the boxes of the cells it crosses and a solid only when a box is met, never the colliders'
    // slots spread over the heap.
    struct Box {
      float min[3], max[3];
      uint32_t mark;  // the query that last tested the entry (one in several cells), read with its box
    };
    struct Entry {
      ColliderShape shape;
      uint64_t serial;
      Collider* collider;
    };
    std::vector<Box> boxes;
    std::vector<Entry> entries;
    std::vector<int> cellStart;   // cell c holds items[cellStart[c], cellStart[c + 1])
    // A cell's entries with their boxes' ground plan (x and z), so that scanning a cell reads one
    // short run of memory: the heights are read from `boxes` for what the plan lets through.
    struct Item {
      float minX, minZ, maxX, maxZ;
      int entry;
    };
    std::vector<Item> items;  // by cell
    std::vector<int> large;
  };

  explicit Impl(Engine& owner);
  ~Impl();

  Engine& engine;
  PairFilter pairFilter;
  // Bullet links every element of its contact pools at start (4,096 of each by default: about 4 MB
  // of pages touched, some 2 ms of every start). The busiest stage, ragdolls and cash included, holds
  // about 110 contacts at once; past the pools Bullet takes what it needs from the heap.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Bullet's dynamics world, whose step works out again the box of every static object, most of a
  // level's walls that never move. One whose box is current has it left as it is: the broadphase
  // is touched exactly as Bullet's own update of an unchanged box touches it, so that its pairs,
  // and every contact after, come in the same order.
  struct Dynamics final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    Impl* impl = nullptr;
    void updateAabbs() override;
  };
  Dynamics dynamics;
  Trees trees;
  StillGrid grids[Trees::kLayers];
  uint32_t castSerial = 0;  // numbers the grids' queries (see StillGrid::Box::mark)

  // A box test and the line casts after it look at the same place (a guard's cone: its box, then
  // its rays). The last box test keeps every collider of its layers whose box meets its bounds
  // grown by kMargin; a later query inside that region, of layers none of which changed since,
  // tests just these rather than walking grids and trees. Any collider such a query can meet
  // meets the region, so the answer is the walk's.
  struct Gathered {
    static constexpr float kMargin = 0.05f;
    uint32_t layers = 0;    // the layers gathered; none: nothing is kept
    uint32_t fromGrid = 0;  // of those, the ones whose still colliders came from their grid
    uint64_t version = 0;   // colliderChanges when gathered
    float min[3] = {}, max[3] = {};
    uint64_t builds[Trees::kLayers] = {};
    int begin[Trees::kLayers] = {}, end[Trees::kLayers] = {};
    // A collider's padded box as its grid or tree holds it, and its grid entry or collider slot.
    struct Near {
      float min[3], max[3];
      int index;
      bool inGrid;
    };
    std::vector<Near> near;
  };
  // Whether what was gathered for the layer still holds it as it is.
  bool Kept(int layer) const {
    return (gathered.layers >> layer & 1) && layerChanged[layer] <= gathered.version &&
           gathered.builds[layer] == grids[layer].builds && ((gathered.fromGrid >> layer & 1) != 0) == grids[layer].built;
  }
  // Whether the region holds the box from min to max.
  bool InGathered(const float* min, const float* max) const {
    bool inside = gathered.layers != 0;
    for (int i = 0; i < 3; ++i) inside &= (min[i] >= gathered.min[i]) & (max[i] <= gathered.max[i]);
    return inside;
  }
  Gathered gathered;

  std::vector<ColliderSlot> colliders;
  // What a sync compares for each collider slot, in one small run of memory: the slots are large,
  // and a still collider, most of a level, should cost a sync no more than this and its transform.
  struct Watch {
    const Transform* transform = nullptr;  // none: a free slot
    const SceneObject* object = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int layer = -1;
    bool resync = true;  // placed for the first time, or its shape changed
  };
  std::vector<Watch> watches;  // by slot
  // Moving leaves whose boxes lag behind, by layer: a layer nobody asks about (the guards' own, in
  // a vision pass that looks for walls and the player) never spends a tree update on its walkers.
  std::vector<int> pendingLeaves[Trees::kLayers];
  uint32_t pendingLayers = 0;
  std::vector<int> freeColliders;
  std::vector<int> triggers;
  std::vector<BodySlot> bodies;
  std::vector<int> freeBodies;
  int bodyCount = 0;
  int colliderCount = 0;
  std::vector<std::unique_ptr<JointEntry>> joints;
  uint64_t nextSerial = 1;
  uint64_t syncedVersion = 0;

  // The changes queries can see, the latest ones kept with a box around the collider before and
  // after (see CollidersChangedIn) in a ring, so that keeping them never allocates. Kept only once
  // somebody has asked for a version: a world nobody asks pays a count. A level's few frames
  // between two looks fit with room to spare; a crowd's do not, and is told that things changed
  // rather than have its long list read.
  struct ColliderChange {
    uint64_t version;
    uint32_t layers;
    float min[3], max[3];
  };
  static constexpr int kChangeLog = 128;
  ColliderChange changeLog[kChangeLog];
  uint64_t colliderChanges = 0;
  // The latest of those that touched each layer.
  uint64_t layerChanged[Trees::kLayers] = {};
  uint64_t loggedSince = 0;  // the first change kept; 0: none are
  // `layer` (and `layerBefore` unless negative) changed; each box as its object's position and reach.
  void ColliderChanged(int layerBefore, const Vector3& before, float reachBefore, int layer, const Vector3& at,
                       float reach);
  bool dirty = true;

  // Scratch space reused by every query and step, so steady-state frames allocate nothing.
  std::vector<const btDbvtNode*> stack;
  std::vector<int> candidates;
  std::vector<SlotRef> found;
  std::vector<VolumeEvent> events;
  std::vector<std::pair<int, int>> writeOrder;
  bool anyStale = false;  // some static object's Bullet copy lags behind (see MoveStatic)

  // Colliders (PhysicsWorld.cpp).
  bool Valid(const SlotRef& ref) const {
    return ref.slot >= 0 && ref.slot < static_cast<int>(colliders.size()) && colliders[ref.slot].collider &&
           colliders[ref.slot].serial == ref.serial;
  }
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, bool notify);
  void SyncCollider(int index);
  void SyncAll();
  // Before every query and step: colliders where their objects are, trees in shape.
  void EnsureSynced() {
    if (dirty || syncedVersion != Transform::placementVersion()) SyncAll();
  }

  // The Bullet side (BulletBridge.cpp).
  int LayerOf(const btCollisionObject& object) const;
  bool Excludes(const btCollisionObject& body, const btCollisionObject& other) const;
  std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider::LocalShape& local);
  btTransform StaticPlacement(int index);
  void MakeStatic(int index);
  void DropStatic(ColliderSlot& slot);
  // A static collider moved: Bullet's broadphase follows at once when a body could meet it, else
  // before the next step that has one.
  void MoveStatic(int index);
  void CatchUpStatics();

  // Bodies and joints (PhysicsBodies.cpp).
  float BodyMass(RigidBody& rigidBody, bool report);
  void ApplySettings(BodySlot& slot, bool report);
  void CreateBody(int index, bool report);
  void DestroyBody(int index);
  void RebuildBody(int index);
  void AddBody(RigidBody& rigidBody);
  void RemoveBody(RigidBody& rigidBody);
  void SyncBody(BodySlot& slot);
  void WriteBack();
  void DropConstraint(JointEntry& entry);
  void DropConstraintsOf(int body);
  void ResolveJoints();

  // Trees and queries (PhysicsQueries.cpp).
  void UpdateLeaf(int index);
  void RemoveLeaf(ColliderSlot& slot);
  void DeferLeaf(int index);
  // A lagging walker's solid, placed where its watch last saw its object.
  void EnsureShape(int index) {
    ColliderSlot& slot = colliders[index];
    if (!slot.shapePending) return;
    const Watch& watch = watches[static_cast<std::size_t>(index)];
    slot.shape = Collider::Place(slot.local, watch.position, watch.rotation);
    slot.shapePending = false;
  }
  // Before a query of `layerMask`: the moving leaves of its layers where their colliders are.
  void CatchUpLeaves(int layerMask) {
    if (pendingLayers & static_cast<uint32_t>(layerMask)) CatchUpLeavesNow(pendingLayers & static_cast<uint32_t>(layerMask));
  }
  void CatchUpLeavesNow(uint32_t layers);
  void BuildGrid(int layer);
  uint32_t NextCast();
  template <class Visit>
  void QueryBox(const Vector3& min, const Vector3& max, int layerMask, Visit&& visit);
  // Every leaf of `tree` whose box `meets(volume)` lets through, nearest the root first, until
  // `visit(leaf)` says stop (then false). The one walk every query of the trees makes.
  template <class Meets, class Visit>
  bool WalkTree(const btDbvt& tree, Meets&& meets, Visit&& visit);

  // Trigger volumes (PhysicsVolumes.cpp).
  void UpdateVolumes();
  // A collider leaving: the volumes that held it, and for a trigger what it held.
  void LeaveVolumes(int index, std::vector<SlotRef>& holders, std::vector<SlotRef>& contents);
};

// Every leaf of the trees of `layerMask` whose box meets [min, max], until `visit(slot)` says stop.
template <class Visit>
void PhysicsWorld::Impl::QueryBox(const Vector3& min, const Vector3& max, int layerMask, Visit&& visit) {
  CatchUpLeaves(layerMask);
  const btDbvtVolume volume = btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
  auto meets = [&](const btDbvtVolume& box) { return ::Intersect(box, volume); };
  auto leaf = [&](const btDbvtNode& node) { return visit(node.dataAsInt); };
  for (uint32_t layers = trees.used & static_cast<uint32_t>(layerMask); layers; layers &= layers - 1) {
    const int layer = __builtin_ctz(layers);
    for (int moving = 0; moving < 2; ++moving)
      if (!WalkTree(trees.trees[layer][moving], meets, leaf)) return;
  }
}

template <class Meets, class Visit>
bool PhysicsWorld::Impl::WalkTree(const btDbvt& tree, Meets&& meets, Visit&& visit) {
  if (!tree.m_root) return true;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!meets(node->volume)) continue;
    if (node->isleaf()) {
      if (!visit(*node)) return false;
    } else {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    }
  }
  return true;
}

}  // namespace Platform
