#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 4096;

// Keeps Recast's first error message; the build reports it instead of a bare "failed".
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<std::size_t>(length));
  }
};

struct Soup {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
};

// Six faces of a box as corner indices (bit 0: +x, bit 1: +y, bit 2: +z) and the face's axis.
struct Face {
  int corners[4];
  Vector3 normal;
};
constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},  {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 6, 7, 5}, {0, 0, 1}},
};

void AppendBox(const NavBox& box, bool walkable, float minWalkableNormalY, Soup& soup) {
  const int base = static_cast<int>(soup.vertices.size() / 3);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local((corner & 1) ? box.halfExtents.x : -box.halfExtents.x,
                        (corner & 2) ? box.halfExtents.y : -box.halfExtents.y,
                        (corner & 4) ? box.halfExtents.z : -box.halfExtents.z);
    const Vector3 world = box.center + box.rotation * local;
    soup.vertices.insert(soup.vertices.end(), {world.x, world.y, world.z});
  }
  for (const Face& face : kFaces) {
    const bool up = walkable && (box.rotation * face.normal).y >= minWalkableNormalY;
    const unsigned char area = up ? RC_WALKABLE_AREA : RC_NULL_AREA;
    soup.triangles.insert(soup.triangles.end(), {base + face.corners[0], base + face.corners[1], base + face.corners[2],
                                                 base + face.corners[0], base + face.corners[2], base + face.corners[3]});
    soup.areas.insert(soup.areas.end(), {area, area});
  }
}

bool ValidBox(const NavBox& box) {
  const Vector3& h = box.halfExtents;
  return std::isfinite(box.center.x) && std::isfinite(box.center.y) && std::isfinite(box.center.z) &&
         std::isfinite(h.x) && std::isfinite(h.y) && std::isfinite(h.z) && h.x >= 0 && h.y >= 0 && h.z >= 0;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error) {
  if (geometry.floors.empty()) {
    error = "there is no floor to walk on";
    return nullptr;
  }
  Soup soup;
  soup.vertices.reserve((geometry.floors.size() + geometry.obstacles.size()) * 24);
  const float minNormalY = std::cos(settings.maxSlope * Mathf::kDeg2Rad);
  for (const NavBox& box : geometry.floors) {
    if (!ValidBox(box)) {
      error = "the floor box of \"" + box.source + "\" has a non-finite position or a negative size";
      return nullptr;
    }
    AppendBox(box, true, minNormalY, soup);
  }
  // Obstacles after floors: where an obstacle's span merges with the floor under it, the span takes
  // the area of whichever top is higher, which is only decided right in this order.
  const std::size_t floorTriangles = soup.areas.size();
  for (const NavBox& box : geometry.obstacles) {
    if (!ValidBox(box)) {
      error = "the obstacle box of \"" + box.source + "\" has a non-finite position or a negative size";
      return nullptr;
    }
    AppendBox(box, false, minNormalY, soup);
  }

  BuildContext context;
  const float cs = settings.cellSize;
  const float ch = settings.EffectiveCellHeight();
  rcConfig config{};
  config.cs = cs;
  config.ch = ch;
  config.walkableSlopeAngle = settings.maxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  config.maxEdgeLen = static_cast<int>(12.0f / cs);
  config.maxSimplificationError = 1.3f;
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = cs * 6.0f;
  config.detailSampleMaxError = ch;
  if (config.walkableHeight > 255) {
    error = "the agent is taller than 255 cell heights; raise cellHeight";
    return nullptr;
  }
  const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
  rcCalcBounds(soup.vertices.data(), vertexCount, config.bmin, config.bmax);
  config.bmax[1] += settings.agentHeight;
  // Voxel tops land on multiples of the cell height, so ground at height 0 gives a mesh at exactly
  // 0; the nudge keeps rounding from lifting a top into the next cell.
  config.bmin[1] = std::floor(config.bmin[1] / ch) * ch - ch + ch * 1e-3f;
  // Counted in doubles before Recast is asked: with huge extents its int cell counts overflow and
  // it would try to allocate the product.
  constexpr double kMaxCells = 16.0 * 1024 * 1024;
  const double cellsX = (static_cast<double>(config.bmax[0]) - config.bmin[0]) / cs;
  const double cellsZ = (static_cast<double>(config.bmax[2]) - config.bmin[2]) / cs;
  if (!(cellsX * cellsZ <= kMaxCells) || !(cellsX <= kMaxCells) || !(cellsZ <= kMaxCells)) {
    // The box that reaches furthest from the level's middle is the likely slip.
    const NavBox* far = nullptr;
    double farthest = -1;
    for (const auto* list : {&geometry.floors, &geometry.obstacles})
      for (const NavBox& box : *list) {
        const double reach = std::fabs(box.center.x) + std::fabs(box.center.z) + box.halfExtents.x + box.halfExtents.z;
        if (reach > farthest) {
          farthest = reach;
          far = &box;
        }
      }
    char cells[64];
    std::snprintf(cells, sizeof cells, "%.3g x %.3g cells", cellsX, cellsZ);
    error = std::string("the level is too large for its cell size (") + cells + ", at most " +
            std::to_string(static_cast<long long>(kMaxCells)) + ")" +
            (far ? "; its widest box is \"" + far->source + "\"" : std::string()) + "; mend it or raise cellSize";
    return nullptr;
  }
  rcCalcGridSize(config.bmin, config.bmax, cs, &config.width, &config.height);

  auto fail = [&](const char* stage) {
    error = std::string("Recast could not ") + stage;
    if (!context.firstError.empty()) error += ": " + context.firstError;
    return nullptr;
  };

  RecastOwned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, cs, ch))
    return fail("create the height field");
  const int triangleCount = static_cast<int>(soup.areas.size());
  if (!rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(), soup.areas.data(),
                            static_cast<int>(floorTriangles), *solid, config.walkableClimb) ||
      !rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount,
                            soup.triangles.data() + floorTriangles * 3, soup.areas.data() + floorTriangles,
                            triangleCount - static_cast<int>(floorTriangles), *solid, config.walkableClimb))
    return fail("rasterise the level");
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  RecastOwned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    return fail("build the compact height field");
  solid.reset();
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return fail("erode the walkable area");
  if (!rcBuildDistanceField(&context, *compact)) return fail("build the distance field");
  if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
    return fail("build regions");

  RecastOwned<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
    return fail("build contours");
  RecastOwned<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys))
    return fail("build polygons");
  RecastOwned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail))
    return fail("build the detail mesh");
  if (polys->npolys == 0) {
    error = "no walkable area is left once the agent's radius and height are taken off the floor";
    return nullptr;
  }
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  // Recast lifts the detail mesh by one cell height; agents stand on the floor itself.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= ch;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* packed = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &packed, &dataSize)) {
    error = "Detour could not pack the mesh (too many vertices or polygons for one tile; raise cellSize)";
    return nullptr;
  }
  RecastOwned<unsigned char> data(packed);

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->_settings = settings;
  mesh->_stats = {polys->npolys, polys->nverts, config.width, config.height};
  mesh->_mesh.reset(dtAllocNavMesh());
  if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data.get(), dataSize, DT_TILE_FREE_DATA))) {
    error = "Detour could not load the mesh";
    return nullptr;
  }
  // Loaded with DT_TILE_FREE_DATA: the mesh frees its tile's data from now on.
  data.release();
  mesh->_query.reset(dtAllocNavMeshQuery());
  if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh.get(), kQueryNodes))) {
    error = "Detour could not set up path queries";
    return nullptr;
  }
  mesh->_filter.reset(new dtQueryFilter());
  mesh->_filter->setIncludeFlags(kWalkFlag);
  mesh->_filter->setExcludeFlags(0);
  return mesh;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, Vector3& nearest) const {
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {maxDistance, std::max(maxDistance, _settings.agentHeight), maxDistance};
  dtPolyRef ref = 0;
  float found[3];
  if (dtStatusFailed(_query->findNearestPoly(center, extents, _filter.get(), &ref, found)) || ref == 0) return false;
  const float dx = found[0] - point.x;
  const float dz = found[2] - point.z;
  if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
  nearest = {found[0], found[1], found[2]};
  return true;
}

float NavMesh::PathLength(const Vector3& from, const Vector3& to) const {
  std::vector<Vector3> corners;
  if (!PathCorners(from, to, corners)) return -1;
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

bool NavMesh::PathCorners(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
  corners.clear();
  constexpr int kMaxPolys = 512;
  const float extents[3] = {_settings.agentRadius * 4, _settings.agentHeight, _settings.agentRadius * 4};
  const float start[3] = {from.x, from.y, from.z};
  const float end[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float startPoint[3], endPoint[3];
  if (dtStatusFailed(_query->findNearestPoly(start, extents, _filter.get(), &startRef, startPoint)) || !startRef ||
      dtStatusFailed(_query->findNearestPoly(end, extents, _filter.get(), &endRef, endPoint)) || !endRef)
    return false;
  std::vector<dtPolyRef> path(kMaxPolys);
  int count = 0;
  if (dtStatusFailed(_query->findPath(startRef, endRef, startPoint, endPoint, _filter.get(), path.data(), &count,
                                      kMaxPolys)) ||
      count == 0 || path[static_cast<std::size_t>(count - 1)] != endRef)
    return false;
  std::vector<float> points(kMaxPolys * 3);
  int cornerCount = 0;
  if (dtStatusFailed(_query->findStraightPath(startPoint, endPoint, path.data(), count, points.data(), nullptr,
                                              nullptr, &cornerCount, kMaxPolys)))
    return false;
  for (int i = 0; i < cornerCount; ++i) {
    const float* at = &points[static_cast<std::size_t>(i) * 3];
    corners.push_back({at[0], at[1], at[2]});
  }
  return true;
}

}  // namespace Platform
