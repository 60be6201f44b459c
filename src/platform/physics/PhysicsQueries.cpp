// The collider trees and the queries on them: exact Bullet-free tests of segments and boxes
// against the colliders' placed shapes, the trees only finding the candidates.
#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::ToBullet;

namespace {
// Moving leaves get this much slack in the tree, so small moves do not re-insert them.
constexpr float kLeafSlack = 0.05f;
// Leaf boxes are widened by this much so that float rounding never culls a grazing exact hit.
constexpr float kLeafPadding = 1e-3f;
}  // namespace

void PhysicsWorld::Impl::RemoveLeaf(ColliderSlot& slot) {
  if (!slot.leaf) return;
  trees.Of(slot.treeLayer, slot.leafMoving).remove(slot.leaf);
  trees.Changed(slot.treeLayer, slot.leafMoving);
  if (--trees.leaves[slot.treeLayer] == 0) trees.used &= ~(1u << slot.treeLayer);
  slot.leaf = nullptr;
  slot.treeLayer = -1;
}

void PhysicsWorld::Impl::UpdateLeaf(int index) {
  ColliderSlot& slot = colliders[index];
  Vector3 min, max;
  slot.shape.Bounds(min, max);
  const Vector3 pad(kLeafPadding, kLeafPadding, kLeafPadding);
  btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(min - pad), ToBullet(max + pad));
  const int layer = slot.collider->sceneObject().layer();
  // A collider that changed layers, or started moving, goes to its new tree.
  if (slot.leaf && (slot.treeLayer != layer || slot.leafMoving != slot.moving)) RemoveLeaf(slot);
  if (!slot.leaf) {
    slot.leaf = trees.Of(layer, slot.moving).insert(volume, nullptr);
    slot.leaf->dataAsInt = index;
    trees.Changed(layer, slot.moving);
    slot.treeLayer = layer;
    slot.leafMoving = slot.moving;
    ++trees.leaves[layer];
    trees.used |= 1u << layer;
  } else {
    trees.Of(layer, slot.moving).update(slot.leaf, volume, kLeafSlack);
  }
}

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, int layerMask) {
  RaycastHit hit;
  return LineCast(start, end, hit, layerMask);
}

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  const Vector3 delta = end - start;
  if (delta == Vector3::Zero()) return false;
  float inverse[3];
  for (int i = 0; i < 3; ++i) inverse[i] = delta[i] != 0 ? 1.0f / delta[i] : 0.0f;
  float best = 1;
  int bestSlot = -1;
  Vector3 bestNormal;
  // The nearest hit so far clips the segment for every tree after it.
  for (uint32_t layers = impl.trees.used & static_cast<uint32_t>(layerMask); layers; layers &= layers - 1) {
    const int layer = __builtin_ctz(layers);
    for (int moving = 0; moving < 2; ++moving) {
      const btDbvt& tree = impl.trees.trees[layer][moving];
      if (!tree.m_root) continue;
      impl.stack.clear();
      impl.stack.push_back(tree.m_root);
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
        // The tree is its layer's, so the mask is already answered for every leaf.
        const int index = node->dataAsInt;
        const Impl::ColliderSlot& slot = impl.colliders[index];
        float fraction;
        Vector3 normal;
        if (!slot.shape.IntersectSegment(start, delta, fraction, normal)) continue;
        // Equal distances go to the collider that entered the world first, so results never
        // depend on the trees' layout.
        if (fraction < best || (fraction == best && (bestSlot < 0 || slot.serial < impl.colliders[bestSlot].serial))) {
          best = fraction;
          bestSlot = index;
          bestNormal = normal;
        }
      }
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
  const ColliderShape box = ColliderShape::Box(center, orientation, halfExtents);
  Vector3 min, max;
  box.Bounds(min, max);
  bool any = false;
  impl.QueryBox(min, max, layerMask, [&](int index) {
    if (box.Overlaps(impl.colliders[index].shape)) any = true;
    return !any;
  });
  return any;
}

}  // namespace Platform
