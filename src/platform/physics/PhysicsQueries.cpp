// The collider trees and the queries on them: exact Bullet-free tests of segments and boxes
// against the colliders' placed shapes, the trees only finding the candidates.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using Detail::ToBullet;

static_assert(sizeof(btScalar) == sizeof(float), "the queries read Bullet's boxes as floats");

namespace {
// Moving leaves get this much slack in the tree, so small moves do not re-insert them.
constexpr float kLeafSlack = 0.05f;
// Leaf boxes are widened by this much so that float rounding never culls a grazing exact hit.
constexpr float kLeafPadding = 1e-3f;
}  // namespace

void PhysicsWorld::Impl::RemoveLeaf(ColliderSlot& slot) {
  if (!slot.leaf) return;
  if (slot.leafPending) {
    // Off its layer's list too, so a list of a layer nobody asks about never grows with comings and goings.
    std::vector<int>& pending = pendingLeaves[slot.treeLayer];
    const int index = static_cast<int>(&slot - colliders.data());
    auto at = std::find(pending.begin(), pending.end(), index);
    if (at != pending.end()) {
      *at = pending.back();
      pending.pop_back();
    }
    slot.leafPending = false;
  }
  if (!slot.leafMoving) grids[slot.treeLayer].stale = true;
  trees.Of(slot.treeLayer, slot.leafMoving).remove(slot.leaf);
  trees.Changed(slot.treeLayer, slot.leafMoving);
  if (--trees.leaves[slot.treeLayer] == 0) trees.used &= ~(1u << slot.treeLayer);
  slot.leaf = nullptr;
  slot.treeLayer = -1;
}

void PhysicsWorld::Impl::DeferLeaf(int index) {
  ColliderSlot& slot = colliders[index];
  if (slot.leafPending) return;
  slot.leafPending = true;
  pendingLeaves[slot.treeLayer].push_back(index);
  pendingLayers |= 1u << slot.treeLayer;
}

void PhysicsWorld::Impl::CatchUpLeavesNow(uint32_t layers) {
  pendingLayers &= ~layers;
  for (; layers; layers &= layers - 1) {
    std::vector<int>& pending = pendingLeaves[__builtin_ctz(layers)];
    for (int index : pending) {
      colliders[index].leafPending = false;
      UpdateLeaf(index);
    }
    pending.clear();
  }
}

void PhysicsWorld::Impl::UpdateLeaf(int index) {
  EnsureShape(index);
  ColliderSlot& slot = colliders[index];
  Vector3 min, max;
  slot.shape.Bounds(min, max);
  const Vector3 pad(kLeafPadding, kLeafPadding, kLeafPadding);
  btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(min - pad), ToBullet(max + pad));
  const int layer = slot.collider->sceneObject().layer();
  // A collider that changed layers, or started moving, goes to its new tree.
  if (slot.leaf && (slot.treeLayer != layer || slot.leafMoving != slot.moving)) RemoveLeaf(slot);
  if (!slot.moving) grids[layer].stale = true;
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

void PhysicsWorld::Impl::BuildGrid(int layer) {
  StillGrid& grid = grids[layer];
  grid.stale = false;
  grid.built = false;
  ++grid.builds;
  grid.entries.clear();
  grid.boxes.clear();
  grid.items.clear();
  grid.large.clear();
  auto still = [&](const ColliderSlot& slot) { return slot.leaf && !slot.leafMoving && slot.treeLayer == layer; };
  // A layer of too few is left to its tree before anything is copied, so that it never allocates.
  if (trees.leaves[layer] < StillGrid::kMinLeaves) return;
  int stillCount = 0;
  for (const ColliderSlot& slot : colliders) stillCount += still(slot);
  if (stillCount < StillGrid::kMinLeaves) return;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  for (int index = 0; index < static_cast<int>(colliders.size()); ++index) {
    const ColliderSlot& slot = colliders[index];
    if (!still(slot)) continue;
    const btVector3& lo = slot.leaf->volume.Mins();
    const btVector3& hi = slot.leaf->volume.Maxs();
    if (grid.entries.empty()) {
      minX = lo.x(), minZ = lo.z(), maxX = hi.x(), maxZ = hi.z();
    } else {
      minX = std::min(minX, lo.x()), minZ = std::min(minZ, lo.z());
      maxX = std::max(maxX, hi.x()), maxZ = std::max(maxZ, hi.z());
    }
    grid.entries.push_back({slot.shape, slot.serial, slot.collider});
    grid.boxes.push_back({{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}, 0});
  }
  const int count = static_cast<int>(grid.entries.size());
  // About one collider a cell, but never more than 1,024 cells a side.
  const float width = maxX - minX, depth = maxZ - minZ;
  grid.cell = std::max({std::sqrt(width * depth / static_cast<float>(count)), width / 1024, depth / 1024, 0.25f});
  grid.inverseCell = 1 / grid.cell;
  grid.minX = minX;
  grid.minZ = minZ;
  grid.columns = static_cast<int>(width * grid.inverseCell) + 1;
  grid.rows = static_cast<int>(depth * grid.inverseCell) + 1;
  grid.cellStart.assign(static_cast<std::size_t>(grid.columns * grid.rows + 1), 0);
  // A collider goes in every cell its box touches, widened a little so that a segment's rounding at
  // a cell's edge can never pass it by.
  constexpr float kEdge = 0.02f;
  constexpr int kLargeCells = 8;
  auto cellsOf = [&](const StillGrid::Box& box, int& x0, int& z0, int& x1, int& z1) {
    auto clampCell = [](float at, int cells) { return std::clamp(static_cast<int>(std::floor(at)), 0, cells - 1); };
    x0 = clampCell((box.min[0] - kEdge - minX) * grid.inverseCell, grid.columns);
    x1 = clampCell((box.max[0] + kEdge - minX) * grid.inverseCell, grid.columns);
    z0 = clampCell((box.min[2] - kEdge - minZ) * grid.inverseCell, grid.rows);
    z1 = clampCell((box.max[2] + kEdge - minZ) * grid.inverseCell, grid.rows);
    return x1 - x0 < kLargeCells && z1 - z0 < kLargeCells;
  };
  // Counted, then placed (a counting sort), so the cells are one array.
  for (int pass = 0; pass < 2; ++pass) {
    for (int entry = 0; entry < count; ++entry) {
      int x0, z0, x1, z1;
      if (!cellsOf(grid.boxes[static_cast<std::size_t>(entry)], x0, z0, x1, z1)) {
        if (pass == 0) grid.large.push_back(entry);
        continue;
      }
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          const std::size_t cell = static_cast<std::size_t>(z * grid.columns + x);
          if (pass == 0) {
            ++grid.cellStart[cell + 1];
          } else {
            const StillGrid::Box& box = grid.boxes[static_cast<std::size_t>(entry)];
            grid.items[static_cast<std::size_t>(grid.cellStart[cell]++)] = {box.min[0], box.min[2], box.max[0], box.max[2], entry};
          }
        }
    }
    if (pass == 0) {
      for (std::size_t c = 1; c < grid.cellStart.size(); ++c) grid.cellStart[c] += grid.cellStart[c - 1];
      grid.items.resize(static_cast<std::size_t>(grid.cellStart.back()));
    } else {
      // Placing moved each start to the next cell's: shift them back.
      for (std::size_t c = grid.cellStart.size() - 1; c > 0; --c) grid.cellStart[c] = grid.cellStart[c - 1];
      grid.cellStart[0] = 0;
    }
  }
  grid.built = true;
}

uint32_t PhysicsWorld::Impl::NextCast() {
  if (++castSerial == 0) {
    for (StillGrid& grid : grids)
      for (StillGrid::Box& box : grid.boxes) box.mark = 0;
    castSerial = 1;
  }
  return castSerial;
}

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, int layerMask) {
  RaycastHit hit;
  return LineCast(start, end, hit, layerMask);
}

bool PhysicsWorld::LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  impl.CatchUpLeaves(layerMask);
  const Vector3 delta = end - start;
  if (delta == Vector3::Zero()) return false;
  float inverse[3];
  for (int i = 0; i < 3; ++i) inverse[i] = delta[i] != 0 ? 1.0f / delta[i] : 0.0f;
  float best = 1;
  // The hit's collider is kept as found: looking its slot up again at the end would be one more
  // read of memory a large level no longer holds near.
  Collider* bestCollider = nullptr;
  uint64_t bestSerial = 0;
  Vector3 bestNormal;
  // Whether the segment, clipped to the nearest hit so far, meets the box.
  auto meets = [&](const float* min, const float* max) {
    float enter = 0, exit = best;
    for (int i = 0; i < 3; ++i) {
      float origin = start[i];
      if (delta[i] == 0) {
        if (origin < min[i] || origin > max[i]) return false;
        continue;
      }
      float t1 = (min[i] - origin) * inverse[i], t2 = (max[i] - origin) * inverse[i];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
      if (enter > exit) return false;
    }
    return true;
  };
  // The same without a branch on the box: a cast tests its few gathered boxes one after another,
  // and which of them it meets is what a processor cannot guess. The running entry only grows and
  // the exit only shrinks, so testing them once at the end answers as stopping early does.
  auto meetsFlat = [&](const float* min, const float* max) {
    float enter = 0, exit = best;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
      const float origin = start[i];
      if (delta[i] == 0) {
        inside &= !(origin < min[i]) & !(origin > max[i]);
        continue;
      }
      const float t1 = (min[i] - origin) * inverse[i], t2 = (max[i] - origin) * inverse[i];
      enter = std::max(enter, std::min(t1, t2));
      exit = std::min(exit, std::max(t2, t1));
    }
    return inside & (enter <= exit);
  };
  // The same on the ground plane alone (x and z), for a cell's items.
  auto meetsPlan = [&](const float* min, const float* max) {
    float enter = 0, exit = best;
    for (int a = 0; a < 2; ++a) {
      const int i = a * 2;
      const float origin = start[i];
      if (delta[i] == 0) {
        if (origin < min[a] || origin > max[a]) return false;
        continue;
      }
      float t1 = (min[a] - origin) * inverse[i], t2 = (max[a] - origin) * inverse[i];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
      if (enter > exit) return false;
    }
    return true;
  };
  auto test = [&](Collider* collider, const ColliderShape& shape, uint64_t serial) {
    float fraction;
    Vector3 normal;
    if (!shape.IntersectSegment(start, delta, fraction, normal)) return;
    // Equal distances go to the collider that entered the world first, so results never depend on
    // the trees' or the grid's layout.
    if (fraction < best || (fraction == best && (!bestCollider || serial < bestSerial))) {
      best = fraction;
      bestCollider = collider;
      bestSerial = serial;
      bestNormal = normal;
    }
  };
  // Inside the region of the last box test, its layers need no walk while they stay as they were.
  float lowest[3], highest[3];
  for (int i = 0; i < 3; ++i) lowest[i] = std::min(start[i], end[i]), highest[i] = std::max(start[i], end[i]);
  const bool inGathered = impl.InGathered(lowest, highest);
  // The nearest hit so far clips the segment for every tree after it.
  for (uint32_t layers = impl.trees.used & static_cast<uint32_t>(layerMask); layers; layers &= layers - 1) {
    const int layer = __builtin_ctz(layers);
    Impl::StillGrid& grid = impl.grids[layer];
    if (grid.stale) impl.BuildGrid(layer);
    if (inGathered && impl.Kept(layer)) {
      const Impl::Gathered& gathered = impl.gathered;
      for (int at = gathered.begin[layer]; at < gathered.end[layer]; ++at) {
        const Impl::Gathered::Near& near = gathered.near[static_cast<std::size_t>(at)];
        if (!meetsFlat(near.min, near.max)) continue;
        if (near.inGrid) {
          const Impl::StillGrid::Entry& entry = grid.entries[static_cast<std::size_t>(near.index)];
          test(entry.collider, entry.shape, entry.serial);
        } else {
          const Impl::ColliderSlot& slot = impl.colliders[near.index];
          test(slot.collider, slot.shape, slot.serial);
        }
      }
      continue;
    }
    if (grid.built) {
      const uint32_t cast = impl.NextCast();
      auto once = [&](int at) {
        Impl::StillGrid::Box& box = grid.boxes[static_cast<std::size_t>(at)];
        if (box.mark == cast || !meets(box.min, box.max)) return;
        box.mark = cast;
        const Impl::StillGrid::Entry& entry = grid.entries[static_cast<std::size_t>(at)];
        test(entry.collider, entry.shape, entry.serial);
      };
      for (int at : grid.large) once(at);
      // The part of the segment over the grid, in x and z.
      float enter = 0, exit = best;
      const float lo[2] = {grid.minX, grid.minZ};
      const float hi[2] = {grid.minX + static_cast<float>(grid.columns) * grid.cell,
                           grid.minZ + static_cast<float>(grid.rows) * grid.cell};
      for (int a = 0; a < 2 && enter <= exit; ++a) {
        const int i = a * 2;
        if (delta[i] == 0) {
          if (start[i] < lo[a] || start[i] > hi[a]) exit = -1;
          continue;
        }
        float t1 = (lo[a] - start[i]) * inverse[i], t2 = (hi[a] - start[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
      }
      if (enter <= exit) {
        // Cell by cell along the segment (a grid walk), nearest first.
        const float x = start.x + delta.x * enter, z = start.z + delta.z * enter;
        int column = std::clamp(static_cast<int>(std::floor((x - grid.minX) * grid.inverseCell)), 0, grid.columns - 1);
        int row = std::clamp(static_cast<int>(std::floor((z - grid.minZ) * grid.inverseCell)), 0, grid.rows - 1);
        const int stepX = delta.x > 0 ? 1 : delta.x < 0 ? -1 : 0;
        const int stepZ = delta.z > 0 ? 1 : delta.z < 0 ? -1 : 0;
        constexpr float kNever = 2;  // past the segment's end
        auto nextX = [&] {
          if (stepX == 0) return kNever;
          return (grid.minX + static_cast<float>(column + (stepX > 0)) * grid.cell - start.x) * inverse[0];
        };
        auto nextZ = [&] {
          if (stepZ == 0) return kNever;
          return (grid.minZ + static_cast<float>(row + (stepZ > 0)) * grid.cell - start.z) * inverse[2];
        };
        float toX = nextX(), toZ = nextZ();
        while (true) {
          const std::size_t cell = static_cast<std::size_t>(row * grid.columns + column);
          for (int at = grid.cellStart[cell]; at < grid.cellStart[cell + 1]; ++at) {
            const Impl::StillGrid::Item& item = grid.items[static_cast<std::size_t>(at)];
            const float plan[2][2] = {{item.minX, item.minZ}, {item.maxX, item.maxZ}};
            if (meetsPlan(plan[0], plan[1])) once(item.entry);
          }
          // A hit nearer than the next cell's edge leaves nothing beyond it to find.
          const float next = std::min(toX, toZ);
          if (next > best || next > exit) break;
          if (toX <= toZ) {
            column += stepX;
            if (column < 0 || column >= grid.columns) break;
            toX = nextX();
          } else {
            row += stepZ;
            if (row < 0 || row >= grid.rows) break;
            toZ = nextZ();
          }
        }
      }
    }
    for (int moving = grid.built ? 1 : 0; moving < 2; ++moving)
      impl.WalkTree(
          impl.trees.trees[layer][moving],
          [&](const btDbvtVolume& at) { return meets(&at.Mins()[0], &at.Maxs()[0]); },
          [&](const btDbvtNode& node) {
            // The tree is its layer's, so the mask is already answered for every leaf.
            const Impl::ColliderSlot& slot = impl.colliders[node.dataAsInt];
            test(slot.collider, slot.shape, slot.serial);
            return true;
          });
  }
  if (!bestCollider) return false;
  hit.collider = bestCollider;
  hit.point = start + delta * best;
  hit.normal = bestNormal;
  hit.distance = best * delta.Magnitude();
  return true;
}

bool PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              int layerMask) {
  Impl& impl = *_impl;
  impl.EnsureSynced();
  impl.CatchUpLeaves(layerMask);
  const ColliderShape box = ColliderShape::Box(center, orientation, halfExtents);
  Vector3 min, max;
  box.Bounds(min, max);
  const uint32_t asked = impl.trees.used & static_cast<uint32_t>(layerMask);
  for (uint32_t layers = asked; layers; layers &= layers - 1)
    if (impl.grids[__builtin_ctz(layers)].stale) impl.BuildGrid(__builtin_ctz(layers));
  Impl::Gathered& gathered = impl.gathered;
  bool any = false;
  auto meetsBox = [&](const float* lo, const float* hi) {
    return lo[0] <= max.x && hi[0] >= min.x && lo[1] <= max.y && hi[1] >= min.y && lo[2] <= max.z && hi[2] >= min.z;
  };
  auto overlapsNear = [&](const Impl::Gathered::Near& near, const Impl::StillGrid& grid) {
    const ColliderShape& shape = near.inGrid ? grid.entries[static_cast<std::size_t>(near.index)].shape
                                             : impl.colliders[near.index].shape;
    return box.Overlaps(shape);
  };

  // Inside what the last box test gathered, of layers that stayed as they were: answered from it.
  const float boundsMin[3] = {min.x, min.y, min.z}, boundsMax[3] = {max.x, max.y, max.z};
  bool kept = impl.InGathered(boundsMin, boundsMax);
  for (uint32_t layers = asked; layers && kept; layers &= layers - 1) kept = impl.Kept(__builtin_ctz(layers));
  if (kept) {
    for (uint32_t layers = asked; layers && !any; layers &= layers - 1) {
      const int layer = __builtin_ctz(layers);
      for (int at = gathered.begin[layer]; at < gathered.end[layer] && !any; ++at) {
        const Impl::Gathered::Near& near = gathered.near[static_cast<std::size_t>(at)];
        any = meetsBox(near.min, near.max) && overlapsNear(near, impl.grids[layer]);
      }
    }
    return any;
  }

  // Otherwise every collider of the mask near the box is gathered, and the box tested on the way.
  gathered.layers = asked;
  gathered.fromGrid = 0;
  gathered.version = impl.colliderChanges;
  gathered.near.clear();
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    const float margin = Impl::Gathered::kMargin + 1e-5f * std::max(std::abs(min[i]), std::abs(max[i]));
    lo[i] = gathered.min[i] = min[i] - margin;
    hi[i] = gathered.max[i] = max[i] + margin;
  }
  const btDbvtVolume region = btDbvtVolume::FromMM(btVector3(lo[0], lo[1], lo[2]), btVector3(hi[0], hi[1], hi[2]));
  for (uint32_t layers = asked; layers; layers &= layers - 1) {
    const int layer = __builtin_ctz(layers);
    Impl::StillGrid& grid = impl.grids[layer];
    gathered.builds[layer] = grid.builds;
    gathered.begin[layer] = static_cast<int>(gathered.near.size());
    auto keep = [&](const float* nearMin, const float* nearMax, int index, bool inGrid) {
      gathered.near.push_back({{nearMin[0], nearMin[1], nearMin[2]}, {nearMax[0], nearMax[1], nearMax[2]}, index, inGrid});
      if (!any && meetsBox(nearMin, nearMax)) any = overlapsNear(gathered.near.back(), grid);
    };
    if (grid.built) {
      gathered.fromGrid |= 1u << layer;
      const uint32_t query = impl.NextCast();
      auto take = [&](int at) {
        Impl::StillGrid::Box& near = grid.boxes[static_cast<std::size_t>(at)];
        if (near.mark == query || near.min[1] > hi[1] || near.max[1] < lo[1]) return;
        near.mark = query;
        keep(near.min, near.max, at, true);
      };
      for (int at : grid.large) {
        const Impl::StillGrid::Box& near = grid.boxes[static_cast<std::size_t>(at)];
        if (near.min[0] <= hi[0] && near.max[0] >= lo[0] && near.min[2] <= hi[2] && near.max[2] >= lo[2]) take(at);
      }
      auto cellOf = [](float at, int cells) { return std::clamp(static_cast<int>(std::floor(at)), 0, cells - 1); };
      const int x0 = cellOf((lo[0] - grid.minX) * grid.inverseCell, grid.columns);
      const int x1 = cellOf((hi[0] - grid.minX) * grid.inverseCell, grid.columns);
      const int z0 = cellOf((lo[2] - grid.minZ) * grid.inverseCell, grid.rows);
      const int z1 = cellOf((hi[2] - grid.minZ) * grid.inverseCell, grid.rows);
      // A row's cells are one run of items. Their ground plans are tested without a branch and what
      // passes is listed, then deduplicated (a collider sits in every cell it touches) and kept.
      std::vector<int>& passed = impl.candidates;
      for (int z = z0; z <= z1; ++z) {
        const int from = grid.cellStart[static_cast<std::size_t>(z * grid.columns + x0)];
        const int to = grid.cellStart[static_cast<std::size_t>(z * grid.columns + x1 + 1)];
        if (passed.size() < static_cast<std::size_t>(to - from)) passed.resize(static_cast<std::size_t>(to - from));
        int count = 0;
        for (int at = from; at < to; ++at) {
          const Impl::StillGrid::Item& item = grid.items[static_cast<std::size_t>(at)];
          passed[static_cast<std::size_t>(count)] = item.entry;
          count += (item.minX <= hi[0]) & (item.maxX >= lo[0]) & (item.minZ <= hi[2]) & (item.maxZ >= lo[2]);
        }
        for (int i = 0; i < count; ++i) take(passed[static_cast<std::size_t>(i)]);
      }
    }
    // The still tree stands in for a grid that is not built; walkers are in the moving tree.
    for (int moving = grid.built ? 1 : 0; moving < 2; ++moving)
      impl.WalkTree(
          impl.trees.trees[layer][moving], [&](const btDbvtVolume& at) { return ::Intersect(at, region); },
          [&](const btDbvtNode& node) {
            keep(&node.volume.Mins()[0], &node.volume.Maxs()[0], node.dataAsInt, false);
            return true;
          });
    gathered.end[layer] = static_cast<int>(gathered.near.size());
  }
  return any;
}

}  // namespace Platform
