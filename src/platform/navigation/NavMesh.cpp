/*
 * Turns boxes of level geometry into a Detour navigation mesh and answers nearest-point and path
 * questions on it. Building and baking share one preparation step, which makes triangles and a
 * voxel configuration, and one Recast run, which makes polygons from them. A build first tries the
 * baked file, matched by a hash of the prepared input, and runs Recast when that gives nothing.
 * The queries share one Detour query object, whose search nodes each path search overwrites, so
 * they must not run at the same time on one mesh.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"

namespace Platform {

namespace {

// Build gives this flag to walkable polygons and 0 to the others. The query filter includes this
// flag alone, so polygons with 0 are passed over by every search.
constexpr unsigned short kWalkFlag = 1;
// Size of the search node pool. A search that runs out of nodes ends in a partial path, which
// PathCorners refuses because it does not finish in the goal's polygon.
constexpr int kQueryNodes = 4096;

// Keeps Recast's first error message; the build reports it instead of a bare "failed".
class BuildContext final : public rcContext {
 public:
  // The base constructor turns on both logging and timing. Only timing is switched off again,
  // since doLog is reached only while logging is enabled.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    // The text is copied because the buffer belongs to Recast and does not outlive the call.
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<std::size_t>(length));
  }
};

// Triangles in the flat layout Recast reads: three floats a vertex, three vertex indices a
// triangle, one area a triangle. A box adds 8 vertices, 12 triangles and 12 areas, so areas.size()
// serves as the triangle count.
struct Soup {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
};

// Six faces of a box as corner indices (bit 0: +x, bit 1: +y, bit 2: +z) and the face's axis.
struct Face {
  int corners[4];
  // The slope is judged by this axis turned with the box. The winding of the corners plays no part
  // in it: their component cross product points into the box.
  Vector3 normal;
};
// The corners go round the rim of the face, so that splitting them into 0, 1, 2 and 0, 2, 3 covers
// it exactly. For example {2, 3, 7, 6} are the four corners with bit 1 set, which makes the +y
// face.
constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},  {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 6, 7, 5}, {0, 0, 1}},
};

void AppendBox(const NavBox& box, bool walkable, float minWalkableNormalY, Soup& soup) {
  // Taken before the corners are added: with two boxes already in the soup it is 16, and this
  // box's corners become 16 to 23.
  const int base = static_cast<int>(soup.vertices.size() / 3);
  for (int corner = 0; corner < 8; ++corner) {
    // Corner 5 is binary 101, so it lies at +x, -y, +z of the box's own axes.
    const Vector3 local((corner & 1) ? box.halfExtents.x : -box.halfExtents.x,
                        (corner & 2) ? box.halfExtents.y : -box.halfExtents.y,
                        (corner & 4) ? box.halfExtents.z : -box.halfExtents.z);
    const Vector3 world = box.center + box.rotation * local;
    soup.vertices.insert(soup.vertices.end(), {world.x, world.y, world.z});
  }
  for (const Face& face : kFaces) {
    // The turned normal's y is the cosine of the face's tilt. With a maxSlope of 45 the limit is
    // about 0.707: a floor tilted by 30 degrees has a top at 0.866, which passes, and sides at 0.5
    // or less, which do not. Whichever face ends up on top is the one that counts, so a floor box
    // lying on its side is still walkable.
    const bool up = walkable && (box.rotation * face.normal).y >= minWalkableNormalY;
    const unsigned char area = up ? RC_WALKABLE_AREA : RC_NULL_AREA;
    soup.triangles.insert(soup.triangles.end(), {base + face.corners[0], base + face.corners[1], base + face.corners[2],
                                                 base + face.corners[0], base + face.corners[2], base + face.corners[3]});
    soup.areas.insert(soup.areas.end(), {area, area});
  }
}

// Zero sizes pass, so a floor may be a flat plate. A NaN or infinite centre or size has to stop
// here, because one such box would spoil the bounds of the whole grid.
bool ValidBox(const NavBox& box) {
  const Vector3& h = box.halfExtents;
  return std::isfinite(box.center.x) && std::isfinite(box.center.y) && std::isfinite(box.center.z) &&
         std::isfinite(h.x) && std::isfinite(h.y) && std::isfinite(h.z) && h.x >= 0 && h.y >= 0 && h.z >= 0;
}

// Everything Recast is given: the level as triangles and the voxel grid's configuration.
struct RecastInput {
  Soup soup;
  // Triangles before this index come from floors, the rest from obstacles; RunRecast rasterises
  // the two groups separately.
  std::size_t floorTriangles = 0;
  rcConfig config{};
};

// What Recast makes of it and Detour is built from: the polygon mesh and its detail mesh, as Recast
// leaves them. This is what a bake keeps.
struct Polygons {
  // Corner slots for each polygon. A polygon with fewer corners has RC_MESH_NULL_IDX in the slots
  // left over.
  int vertsPerPolygon = 0;
  // Minimum x, y, z, then maximum x, y, z, in world units. The cell coordinates of the vertices
  // count from the minimum.
  float bounds[6] = {};
  std::vector<unsigned short> vertices;  // x, y, z in cells
  std::vector<unsigned short> polygons;  // vertsPerPolygon corners, then as many neighbours
  // One for each polygon, so its size is used as the polygon count.
  std::vector<unsigned char> areas;
  std::vector<unsigned int> detailMeshes;  // vertex base, vertex count, triangle base, triangle count
  std::vector<float> detailVertices;
  std::vector<unsigned char> detailTriangles;  // three corners and edge flags
};

// Does all the work that comes before the bake key, so a build and a bake of the same level hash
// the same input. On false, error is set and input may be partly filled.
bool Prepare(const NavGeometry& geometry, const NavMeshSettings& settings, RecastInput& input, std::string& error) {
  if (geometry.floors.empty()) {
    error = "there is no floor to walk on";
    return false;
  }
  Soup& soup = input.soup;
  // Eight corners of three floats make 24 for each box.
  soup.vertices.reserve((geometry.floors.size() + geometry.obstacles.size()) * 24);
  // The cosine falls as the slope grows, so a face is flat enough when its normal's y is at least
  // this.
  const float minNormalY = std::cos(settings.maxSlope * Mathf::kDeg2Rad);
  for (const NavBox& box : geometry.floors) {
    if (!ValidBox(box)) {
      error = "the floor box of \"" + box.source + "\" has a non-finite position or a negative size";
      return false;
    }
    AppendBox(box, true, minNormalY, soup);
  }
  // Obstacles after floors: where an obstacle's span merges with the floor under it, the span takes
  // the area of whichever top is higher, which is only decided right in this order.
  input.floorTriangles = soup.areas.size();
  for (const NavBox& box : geometry.obstacles) {
    if (!ValidBox(box)) {
      error = "the obstacle box of \"" + box.source + "\" has a non-finite position or a negative size";
      return false;
    }
    AppendBox(box, false, minNormalY, soup);
  }

  const float cs = settings.cellSize;
  const float ch = settings.EffectiveCellHeight();
  rcConfig& config = input.config;
  config.cs = cs;
  config.ch = ch;
  config.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
  // more agile than the one asked for. With a cell height of 0.2, a height of 1.9 becomes 10 cells
  // and a climb of 0.5 becomes 2; with a cell size of 0.3, a radius of 0.5 becomes 2 cells.
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  // Twelve world units turned into cells, so 48 at a cell size of 0.25.
  config.maxEdgeLen = static_cast<int>(12.0f / cs);
  config.maxSimplificationError = 1.3f;
  // Region limits count cells, so their size in the world follows the cell size: at 0.25, the 64
  // cells here are 4 square units and the 400 below are 25. Isolated regions under the first are
  // dropped, and those under the second are merged into a neighbour where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  // Six is also DT_VERTS_PER_POLYGON, the most corners a Detour polygon can hold.
  config.maxVertsPerPoly = 6;
  // Both detail values are in world units: a height sample every six cells, and at most one cell
  // height of error.
  config.detailSampleDist = cs * 6.0f;
  config.detailSampleMaxError = ch;
  // Recast's compact spans store their clearance in 8 bits, capped at 255, so neighbouring cells
  // could never meet a greater height and nothing would connect.
  if (config.walkableHeight > 255) {
    error = "the agent is taller than 255 cell heights; raise cellHeight";
    return false;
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
  // Written as negated comparisons so that NaN, which infinite bounds can give, counts as too
  // large. The sides are tested as well as the product, because a level of no width has a product
  // of 0 however long it is.
  if (!(cellsX * cellsZ <= kMaxCells) || !(cellsX <= kMaxCells) || !(cellsZ <= kMaxCells)) {
    // The box that reaches furthest from the level's middle is the likely slip.
    const NavBox* far = nullptr;
    double farthest = -1;
    for (const auto* list : {&geometry.floors, &geometry.obstacles})
      for (const NavBox& box : *list) {
        // An estimate from the world's origin that leaves the rotation out: a box at x 1000, z 0
        // with half sizes of 5 scores 1010. Of equal boxes the first is named.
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
    return false;
  }
  // Sets width and height as ints, which the limit above keeps within range.
  rcCalcGridSize(config.bmin, config.bmax, cs, &config.width, &config.height);
  return true;
}

// Bumped whenever RunRecast changes what it makes of the same input: every bake is stale then.
constexpr uint64_t kRecastStageVersion = 1;

// FNV-1a over everything Recast is given. A bake made from any other input, or by another version
// of the stage below, carries another key.
class KeyHash {
 public:
  // Hashes the bytes of the value, so its type counts too: an int 1 and a 64-bit 1 give different
  // keys. Structs are refused because their padding bytes have no defined value.
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_arithmetic_v<T>);
    Bytes(&value, sizeof value);
  }
  // The length goes in first, so moving an element from the end of one list to the start of the
  // next changes the key.
  template <typename T>
  void AddAll(const std::vector<T>& values) {
    Add(values.size());
    if (!values.empty()) Bytes(values.data(), values.size() * sizeof(T));
  }
  std::string Hex() const {
    // Sixteen digits and the closing zero; the padding gives every key the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
    return text;
  }

 private:
  void Bytes(const void* data, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    // The multiplication is meant to wrap at 64 bits. Each step builds on the last, so the order
    // of the Add calls is part of the key.
    for (std::size_t i = 0; i < size; ++i) _hash = (_hash ^ at[i]) * 0x100000001b3ull;
  }
  uint64_t _hash = 0xcbf29ce484222325ull;
};

std::string KeyOf(const RecastInput& input) {
  KeyHash hash;
  hash.Add(kRecastStageVersion);
  const rcConfig& c = input.config;
  for (int value : {c.width, c.height, c.tileSize, c.borderSize, c.walkableHeight, c.walkableClimb, c.walkableRadius,
                    c.maxEdgeLen, c.minRegionArea, c.mergeRegionArea, c.maxVertsPerPoly})
    hash.Add(value);
  for (float value : {c.cs, c.ch, c.walkableSlopeAngle, c.maxSimplificationError, c.detailSampleDist,
                      c.detailSampleMaxError, c.bmin[0], c.bmin[1], c.bmin[2], c.bmax[0], c.bmax[1], c.bmax[2]})
    hash.Add(value);
  hash.Add(input.floorTriangles);
  hash.AddAll(input.soup.vertices);
  hash.AddAll(input.soup.triangles);
  hash.AddAll(input.soup.areas);
  return hash.Hex();
}

// Runs Recast's stages in order, each feeding the next, and stops at the first that fails. The
// result is copied out only at the end, so out is untouched on failure.
bool RunRecast(const RecastInput& input, Polygons& out, std::string& error) {
  BuildContext context;
  const rcConfig& config = input.config;
  const Soup& soup = input.soup;
  auto fail = [&](const char* stage) {
    error = std::string("Recast could not ") + stage;
    if (!context.firstError.empty()) error += ": " + context.firstError;
    return false;
  };

  const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
  const int floorTriangles = static_cast<int>(input.floorTriangles);
  RecastOwned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch))
    return fail("create the height field");
  const int triangleCount = static_cast<int>(soup.areas.size());
  // Both calls get all the vertices, because the indices count from the start of the soup. The
  // obstacle call skips three indices but one area for each floor triangle: after 12 of them it
  // starts at index 36 and area 12.
  if (!rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(), soup.areas.data(),
                            floorTriangles, *solid, config.walkableClimb) ||
      !rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data() + floorTriangles * 3,
                            soup.areas.data() + floorTriangles, triangleCount - floorTriangles, *solid,
                            config.walkableClimb))
    return fail("rasterise the level");
  // The first filter makes low steps within the climb walkable. It runs before the other two so
  // that they can still rule out ledges and places without headroom among those steps.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  RecastOwned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    return fail("build the compact height field");
  // The later stages read only the compact field, so the voxels' memory is given back before they
  // run.
  solid.reset();
  // Takes the agent's radius off every edge, so that paths can be searched as if the agent were a
  // point. With a radius of 2 cells, a strip 4 cells wide disappears and one 5 wide keeps its
  // middle cell.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return fail("erode the walkable area");
  // The region stage floods outward by these distances, so the field has to be there first.
  if (!rcBuildDistanceField(&context, *compact)) return fail("build the distance field");
  // The border size is 0 because the level is a single tile with no neighbours to overlap.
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

  out.vertsPerPolygon = polys->nvp;
  std::memcpy(out.bounds, polys->bmin, sizeof polys->bmin);
  std::memcpy(out.bounds + 3, polys->bmax, sizeof polys->bmax);
  const auto polygonCount = static_cast<std::size_t>(polys->npolys);
  // Recast may allocate more than it fills, so the counts bound these copies.
  out.vertices.assign(polys->verts, polys->verts + static_cast<std::size_t>(polys->nverts) * 3);
  // Corner slots and neighbour slots make the factor of 2: ten polygons of six slots give 120
  // values.
  out.polygons.assign(polys->polys, polys->polys + polygonCount * static_cast<std::size_t>(polys->nvp) * 2);
  out.areas.assign(polys->areas, polys->areas + polygonCount);
  out.detailMeshes.assign(detail->meshes, detail->meshes + static_cast<std::size_t>(detail->nmeshes) * 4);
  out.detailVertices.assign(detail->verts, detail->verts + static_cast<std::size_t>(detail->nverts) * 3);
  out.detailTriangles.assign(detail->tris, detail->tris + static_cast<std::size_t>(detail->ntris) * 4);
  return true;
}

// The baked file ---------------------------------------------------------------------------------

constexpr const char* kBakeFormat = "quiet-contract navigation mesh 1";

template <typename T>
Json ArrayOf(const std::vector<T>& values) {
  // An unsigned char becomes a JSON number, not a character, which is what ReadWholeNumbers
  // expects on the way back.
  Json array = Json::array();
  for (const T& value : values) array.push_back(value);
  return array;
}

// Reads `file`'s array member `name` into `out`, each element through `read` (which gives the
// fault of an element it refuses, or null); false with `error` naming the place.
template <typename T, typename Read>
bool ReadArray(const Json& json, const std::string& file, const char* name, std::vector<T>& out,
               std::string& error, Read read) {
  const std::string pointer = JsonPath("", name);
  if (!json.contains(name) || !json[name].is_array()) {
    error = ContentError(file, pointer, "expected an array");
    return false;
  }
  const Json& array = json[name];
  out.clear();
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    T value{};
    // The fault is a borrowed pointer, so read has to return text that outlives its own call, such
    // as a literal or a static string. After a fault, out holds the elements before the refused
    // one.
    if (const char* fault = read(array[i], value)) {
      error = ContentError(file, JsonPath(pointer, i), fault);
      return false;
    }
    out.push_back(value);
  }
  return true;
}

// Whole numbers, each within the type's range.
template <typename T>
bool ReadWholeNumbers(const Json& json, const std::string& file, const char* name, std::vector<T>& out,
                      std::string& error) {
  // Static, so the lambda can reach it without a capture; there is one text for each T, ending in
  // 255 for unsigned char.
  static const std::string fault = "expected a whole number from 0 to " + std::to_string(std::numeric_limits<T>::max());
  return ReadArray(json, file, name, out, error, [](const Json& value, T& read) -> const char* {
    // The range is tested on the 64-bit value before it is narrowed, so 256 is refused for an
    // unsigned char and not stored as 0. Negative numbers and numbers written with a fraction,
    // such as 3.0, are no unsigned JSON numbers and fail too.
    if (!value.is_number_unsigned() || value.get<uint64_t>() > std::numeric_limits<T>::max()) return fault.c_str();
    read = static_cast<T>(value.get<uint64_t>());
    return nullptr;
  });
}

// Finite numbers.
bool ReadFloats(const Json& json, const std::string& file, const char* name, std::vector<float>& out,
                std::string& error) {
  return ReadArray(json, file, name, out, error, [](const Json& value, float& read) -> const char* {
    if (!value.is_number() || !std::isfinite(value.get<double>())) return "expected a number";
    // A baked float is printed with enough digits to come back as the same float.
    read = static_cast<float>(value.get<double>());
    return nullptr;
  });
}

// Whether the arrays fit together as Detour reads them: every index within what it indexes.
std::string PolygonsFault(const Polygons& p) {
  // Each fault is a place, a colon, a space and the text, the form LoadBake takes apart again. The
  // size checks come before the loop, which relies on them when it indexes the arrays.
  if (p.vertsPerPolygon < 3 || p.vertsPerPolygon > DT_VERTS_PER_POLYGON)
    return "/vertsPerPolygon: expected 3 to " + std::to_string(DT_VERTS_PER_POLYGON);
  if (p.vertices.size() % 3 != 0) return "/vertices: expected x, y, z for each vertex";
  const std::size_t vertexCount = p.vertices.size() / 3;
  const auto nvp = static_cast<std::size_t>(p.vertsPerPolygon);
  const std::size_t polygonCount = p.areas.size();
  if (polygonCount == 0) return "/areas: expected a polygon";
  if (p.polygons.size() != polygonCount * nvp * 2) return "/polygons: expected twice vertsPerPolygon for each area";
  if (p.detailMeshes.size() != polygonCount * 4) return "/detailMeshes: expected four numbers for each area";
  if (p.detailVertices.size() % 3 != 0) return "/detailVertices: expected x, y, z for each vertex";
  const std::size_t detailVertexCount = p.detailVertices.size() / 3;
  if (p.detailTriangles.size() % 4 != 0) return "/detailTriangles: expected four numbers for each triangle";
  const std::size_t detailTriangleCount = p.detailTriangles.size() / 4;
  for (std::size_t i = 0; i < polygonCount; ++i) {
    // With six slots, polygon 2 has its corners at 24 to 29 and its neighbours at 30 to 35.
    const std::size_t first = i * nvp * 2;
    std::size_t corners = 0;
    while (corners < nvp && p.polygons[first + corners] != RC_MESH_NULL_IDX) {
      if (p.polygons[first + corners] >= vertexCount) return JsonPath("/polygons", first + corners) + ": no such vertex";
      ++corners;
    }
    if (corners < 3) return JsonPath("/polygons", first) + ": a polygon needs three corners";
    // A neighbour is a polygon's index, or has the top bit set for an edge on the border.
    for (std::size_t j = 0; j < corners; ++j) {
      const unsigned short neighbour = p.polygons[first + nvp + j];
      // RC_MESH_NULL_IDX has the top bit set as well, so an edge without a neighbour passes.
      if (!(neighbour & 0x8000) && neighbour >= polygonCount)
        return JsonPath("/polygons", first + nvp + j) + ": no such neighbour";
    }
    // The detail vertices of a polygon start with its own corners; its triangles count from there.
    const unsigned int* mesh = &p.detailMeshes[i * 4];
    // Widened before they are added: in 32 bits a huge base plus a small count could wrap round to
    // a small sum and pass the check below.
    const std::size_t vertexBase = mesh[0], vertices = mesh[1], triangleBase = mesh[2], triangles = mesh[3];
    if (vertexBase + vertices > detailVertexCount || triangleBase + triangles > detailTriangleCount ||
        vertices < corners)
      return JsonPath("/detailMeshes", i * 4) + ": does not fit /detailVertices, /detailTriangles and the polygon";
    for (std::size_t t = triangleBase; t < triangleBase + triangles; ++t)
      for (std::size_t k = 0; k < 3; ++k)
        if (p.detailTriangles[t * 4 + k] >= vertices) return JsonPath("/detailTriangles", t * 4 + k) + ": no such corner";
  }
  return "";
}

// The baked polygons of `path` when they were baked from `key`. A missing file or another key is
// no fault (the mesh is built); a broken file is, reported and built past.
bool LoadBake(const std::string& path, const std::string& key, Polygons& out) {
  std::error_code missing;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  if (!std::filesystem::exists(path, missing)) return false;
  std::string error;
  std::optional<std::string> text = ReadTextFile(path, error);
  std::optional<Json> json = text ? ParseJson(path, *text, error) : std::nullopt;
  auto broken = [&](const std::string& fault) {
    Log::Error(fault + "; the navigation mesh is built instead (bake it again with tools/bake-navigation)");
    return false;
  };
  if (!json) return broken(error);
  if (!json->is_object()) return broken(ContentError(path, "", "expected an object"));
  // Tested before the key, so a file in another layout is reported as that and not taken for a
  // bake of another level shape.
  if (!json->contains("format") || (*json)["format"] != kBakeFormat)
    return broken(ContentError(path, "/format", std::string("expected \"") + kBakeFormat + "\""));
  if (!json->contains("key") || !(*json)["key"].is_string())
    return broken(ContentError(path, "/key", "expected a string"));
  // The arrays are read only once the key matches, which spares the work for a stale bake.
  if ((*json)["key"].get<std::string>() != key) {
    Log::Info(path + " was baked from another shape of the level: its navigation mesh is built instead");
    return false;
  }
  std::vector<float> bounds;
  // The upper limit here keeps the cast to int in range; values below 3 are left to PolygonsFault.
  if (!json->contains("vertsPerPolygon") || !(*json)["vertsPerPolygon"].is_number_unsigned() ||
      (*json)["vertsPerPolygon"].get<uint64_t>() > DT_VERTS_PER_POLYGON)
    return broken(ContentError(path, "/vertsPerPolygon", "expected 3 to " + std::to_string(DT_VERTS_PER_POLYGON)));
  out.vertsPerPolygon = static_cast<int>((*json)["vertsPerPolygon"].get<uint64_t>());
  // A fault part of the way through leaves out partly filled. That does no harm in Build, because
  // RunRecast then assigns every member anew.
  if (!ReadFloats(*json, path, "bounds", bounds, error) || !ReadWholeNumbers(*json, path, "vertices", out.vertices, error) ||
      !ReadWholeNumbers(*json, path, "polygons", out.polygons, error) ||
      !ReadWholeNumbers(*json, path, "areas", out.areas, error) ||
      !ReadWholeNumbers(*json, path, "detailMeshes", out.detailMeshes, error) ||
      !ReadFloats(*json, path, "detailVertices", out.detailVertices, error) ||
      !ReadWholeNumbers(*json, path, "detailTriangles", out.detailTriangles, error))
    return broken(error);
  if (bounds.size() != 6) return broken(ContentError(path, "/bounds", "expected six numbers"));
  std::copy(bounds.begin(), bounds.end(), out.bounds);
  if (std::string fault = PolygonsFault(out); !fault.empty()) {
    // For example "/areas: expected a polygon" splits into "/areas" and "expected a polygon"; the
    // 2 skips the colon and the space.
    const std::size_t colon = fault.find(':');
    return broken(ContentError(path, fault.substr(0, colon), fault.substr(colon + 2)));
  }
  return true;
}

}  // namespace

// Goes from boxes to polygons, from polygons to Detour's packed tile, and from there to a mesh
// with its query and filter. Every failure returns null with error set, but a missing, stale or
// broken bake is no failure, as Recast then does the work.
std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error) {
  RecastInput input;
  if (!Prepare(geometry, settings, input, error)) return nullptr;
  Polygons polygons;
  // The key hashes the whole input, so it is worked out only when the level names a baked file.
  const bool baked = !geometry.bakedFile.empty() && LoadBake(geometry.bakedFile, KeyOf(input), polygons);
  if (!baked && !RunRecast(input, polygons, error)) return nullptr;
  // Recast can succeed with nothing left to walk on, and Detour would refuse to pack an empty
  // mesh. The case is caught here to give a message that names the cause.
  if (polygons.areas.empty()) {
    error = "no walkable area is left once the agent's radius and height are taken off the floor";
    return nullptr;
  }
  const float cs = input.config.cs;
  const float ch = input.config.ch;
  std::vector<unsigned short> flags(polygons.areas.size());
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  // Recast lifts the detail mesh by one cell height; agents stand on the floor itself.
  std::vector<float> detailVertices = polygons.detailVertices;
  // Heights are at indices 1, 4, 7 and so on. A bake stores them as Recast left them, so this
  // takes the cell height off exactly once whether the polygons were loaded or just made.
  for (std::size_t i = 1; i < detailVertices.size(); i += 3) detailVertices[i] -= ch;

  // The struct only points into the vectors above, so they have to stay alive and unresized until
  // the data is packed.
  dtNavMeshCreateParams params{};
  params.verts = polygons.vertices.data();
  params.vertCount = static_cast<int>(polygons.vertices.size() / 3);
  params.polys = polygons.polygons.data();
  params.polyAreas = polygons.areas.data();
  params.polyFlags = flags.data();
  params.polyCount = static_cast<int>(polygons.areas.size());
  params.nvp = polygons.vertsPerPolygon;
  params.detailMeshes = polygons.detailMeshes.data();
  params.detailVerts = detailVertices.data();
  params.detailVertsCount = static_cast<int>(detailVertices.size() / 3);
  params.detailTris = polygons.detailTriangles.data();
  params.detailTriCount = static_cast<int>(polygons.detailTriangles.size() / 4);
  // The agent's sizes go to Detour in world units from the settings, not as the rounded cell
  // counts given to Recast.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  std::memcpy(params.bmin, polygons.bounds, sizeof(params.bmin));
  std::memcpy(params.bmax, polygons.bounds + 3, sizeof(params.bmax));
  params.cs = cs;
  params.ch = ch;
  // The tree lets nearest-point searches look up polygons by their bounds instead of going through
  // all of them.
  params.buildBvTree = true;
  unsigned char* packed = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &packed, &dataSize)) {
    error = "Detour could not pack the mesh (too many vertices or polygons for one tile; raise cellSize)";
    return nullptr;
  }
  // Until the mesh has loaded the data it still belongs to this function, so the failing return in
  // between frees it.
  RecastOwned<unsigned char> data(packed);

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->_settings = settings;
  mesh->_stats = {params.polyCount, params.vertCount, input.config.width, input.config.height, baked};
  mesh->_mesh.reset(dtAllocNavMesh());
  if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data.get(), dataSize, DT_TILE_FREE_DATA))) {
    error = "Detour could not load the mesh";
    return nullptr;
  }
  // Loaded with DT_TILE_FREE_DATA: the mesh frees its tile's data from now on.
  data.release();
  mesh->_query.reset(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh, so the mesh has to live as long as the query
  // does.
  if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh.get(), kQueryNodes))) {
    error = "Detour could not set up path queries";
    return nullptr;
  }
  mesh->_filter.reset(new dtQueryFilter());
  // A polygon passes when it has at least one included flag and no excluded one.
  mesh->_filter->setIncludeFlags(kWalkFlag);
  mesh->_filter->setExcludeFlags(0);
  return mesh;
}

// Runs Recast even when the geometry names a baked file, so a new bake is never made from an old
// one. The polygons are written without Build's height correction, which is applied on loading.
bool NavMesh::Bake(const NavGeometry& geometry, const NavMeshSettings& settings, const std::string& path,
                   std::string& error) {
  RecastInput input;
  Polygons polygons;
  if (!Prepare(geometry, settings, input, error) || !RunRecast(input, polygons, error)) return false;
  if (polygons.areas.empty()) {
    error = "no walkable area is left once the agent's radius and height are taken off the floor";
    return false;
  }
  Json json;
  json["format"] = kBakeFormat;
  json["about"] = "Made by tools/bake-navigation from the level's boxes and navigation settings; a level whose "
                  "shape no longer gives this key builds its mesh at load instead";
  json["key"] = KeyOf(input);
  json["vertsPerPolygon"] = polygons.vertsPerPolygon;
  json["bounds"] = ArrayOf(std::vector<float>(polygons.bounds, polygons.bounds + 6));
  json["vertices"] = ArrayOf(polygons.vertices);
  json["polygons"] = ArrayOf(polygons.polygons);
  json["areas"] = ArrayOf(polygons.areas);
  json["detailMeshes"] = ArrayOf(polygons.detailMeshes);
  json["detailVertices"] = ArrayOf(polygons.detailVertices);
  json["detailTriangles"] = ArrayOf(polygons.detailTriangles);
  std::error_code ignored;
  // A failure here is not reported by itself: the file then cannot be opened, and the check after
  // writing gives the error.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // A member a line, so that a level's new bake reads as a change of the arrays it changed.
  std::string text = "{\n";
  for (auto member = json.begin(); member != json.end(); ++member) {
    // Dumping the name as a JSON value adds its quotes and any escapes.
    text.append("  ").append(Json(member.key()).dump()).append(": ").append(member.value().dump());
    // JSON allows no comma after the last member.
    text.append(std::next(member) == json.end() ? "\n" : ",\n");
  }
  text.append("}\n");
  // Binary mode keeps the line ends the same on every platform, so a bake does not differ by where
  // it was made.
  std::ofstream out(path, std::ios::trunc | std::ios::binary);
  out << text;
  // Closed before the test, because buffered text may reach the disk only now and a failure then
  // shows in the stream's state.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

// Gives the closest point of the mesh within maxDistance measured on the ground plane; nearest is
// left as it was on false.
bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, Vector3& nearest) const {
  const float center[3] = {point.x, point.y, point.z};
  // Half sizes of the search box. The height is at least the agent's, so with a maxDistance of 0.5
  // and an agent 2 tall, ground up to 2 below the point is still found.
  const float extents[3] = {maxDistance, std::max(maxDistance, _settings.agentHeight), maxDistance};
  dtPolyRef ref = 0;
  float found[3];
  // Detour also reports success when the box holds no polygon and then leaves the reference at 0,
  // so both are tested.
  if (dtStatusFailed(_query->findNearestPoly(center, extents, _filter.get(), &ref, found)) || ref == 0) return false;
  const float dx = found[0] - point.x;
  const float dz = found[2] - point.z;
  // The box reaches further at its corners than maxDistance: with 1, a point 0.9 away on both axes
  // is inside the box but about 1.27 off, and is refused.
  if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
  nearest = {found[0], found[1], found[2]};
  return true;
}

// Adds up the straight pieces between corners, starting and ending at the points pulled onto the
// mesh and not at the arguments. No path gives -1, which cannot be mistaken for a length of 0.
float NavMesh::PathLength(const Vector3& from, const Vector3& to) const {
  std::vector<Vector3> corners;
  if (!PathCorners(from, to, corners)) return -1;
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

// Pulls both ends onto the mesh, finds the run of polygons between them, then draws the shortest
// line through that run. The corners are filled in only after the last step, so they are empty on
// false.
bool NavMesh::PathCorners(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
  corners.clear();
  // Caps both the polygons and the corners of a path. A longer run of polygons is cut off before
  // the goal and so counts as no path.
  constexpr int kMaxPolys = 512;
  // An end is found up to four radii to each side, so 2 units for a radius of 0.5, and up to one
  // agent height above or below.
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
  // For a goal that cannot be reached, Detour succeeds with a path to the polygon nearest to it.
  // Comparing the last polygon with the goal's turns that into false.
  if (dtStatusFailed(_query->findPath(startRef, endRef, startPoint, endPoint, _filter.get(), path.data(), &count,
                                      kMaxPolys)) ||
      count == 0 || path[static_cast<std::size_t>(count - 1)] != endRef)
    return false;
  std::vector<float> points(kMaxPolys * 3);
  int cornerCount = 0;
  // The two nulls decline the corner flags and polygon references, as only the positions are used.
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
