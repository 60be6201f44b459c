// A navigation mesh build of a 40 x 40 level of 100 walls, and one navigation update of 50 and 200
// agents walking it, each against raw Recast/Detour doing the same work in the same binary: the
// Recast pipeline on the same triangles, and a Detour crowd of the same agents on the same mesh.
// Prints our/raw time ratios at the end, and the allocations of a steady-state update (none).
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::NavBox;
using Platform::NavGeometry;
using Platform::NavMeshSettings;
using Platform::Quaternion;
using Platform::Vector3;

// Both sides of each pair start from the same seeded level: MakeLevel's boxes go straight to
// NavMesh::Build, or through MakeSoup into the triangles that RawBuild takes. The two agent
// benchmarks walk a mesh built by NavMesh, sample their starts and destinations from it with the
// same seeds, and warm up for 120 updates before the timer runs. Both send an agent on as soon as
// it has arrived, which keeps the load steady. RatioReporter gathers times by benchmark name as
// they are reported and divides them at the end, so its table of pairs must match the registered
// names.
constexpr float kFrame = 1.0f / 60.0f;

// The 40 x 40 level: a floor and 100 walls of assorted lengths at random headings, a fixed seed.
NavGeometry MakeLevel() {
  // The seed makes each call return the same boxes, so the benchmarks can call this separately and
  // still work on one level.
  NavGeometry level;
  // Centre and half extents: the slab reaches from y -1 to y 0, so agents walk at height 0.
  level.floors.push_back({{0, -0.5f, 0}, {20, 0.5f, 20}, Quaternion::Identity()});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-20, 20), length(1.5f, 6), thickness(0.25f, 0.6f), heading(0, 360);
  for (int i = 0; i < 100; ++i) {
    const Vector3 center(place(random), 1, place(random));
    // The drawn length and thickness are full sizes, halved here. A half height of 1 around a
    // centre at y 1 stands each wall on the floor and makes it 2 high.
    const Vector3 half(length(random) * 0.5f, 1, thickness(random) * 0.5f);
    level.obstacles.push_back({center, half, Quaternion::Euler(0, heading(random), 0)});
  }
  return level;
}

// The level as the raw pipeline takes it: triangles with their areas, floors first.
struct Soup {
  // Three floats for each vertex, eight vertices for each box.
  std::vector<float> vertices;
  // Three vertex indices for each triangle, counted from the start of the whole vertex array, not
  // from the box's own corners.
  std::vector<int> triangles;
  // One area for each triangle, so its size is also the triangle count.
  std::vector<unsigned char> areas;
  // How many triangles at the front belong to floors; RawBuild splits the arrays here.
  int floorTriangles = 0;
};

// Turns each box into 8 corners and 12 triangles. The level's one floor and 100 walls give 808
// vertices and 1212 triangles, the first 12 of them the floor's.
Soup MakeSoup(const NavGeometry& level) {
  Soup soup;
  // Corner numbers are bit patterns: bit 0 picks +x, bit 1 +y and bit 2 +z. Face 3 is 2, 3, 7, 6,
  // the four corners with bit 1 set, which makes it the top; the area choice below relies on that
  // position.
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  auto add = [&](const NavBox& box, bool floor) {
    // Taken before the corners are added, so it is the index of this box's corner 0.
    const int base = static_cast<int>(soup.vertices.size() / 3);
    for (int c = 0; c < 8; ++c) {
      const Vector3 local((c & 1) ? box.halfExtents.x : -box.halfExtents.x, (c & 2) ? box.halfExtents.y : -box.halfExtents.y,
                          (c & 4) ? box.halfExtents.z : -box.halfExtents.z);
      const Vector3 world = box.center + box.rotation * local;
      soup.vertices.insert(soup.vertices.end(), {world.x, world.y, world.z});
    }
    for (int f = 0; f < 6; ++f) {
      // Only the top of a floor can be walked on. The tops of walls get the null area too, so no
      // mesh is laid along them.
      const unsigned char area = floor && f == 3 ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // Each quad a, b, c, d becomes the triangles a, b, c and a, c, d, which keeps the winding of
      // the face.
      soup.triangles.insert(soup.triangles.end(), {base + faces[f][0], base + faces[f][1], base + faces[f][2],
                                                   base + faces[f][0], base + faces[f][2], base + faces[f][3]});
      soup.areas.insert(soup.areas.end(), {area, area});
    }
  };
  for (const NavBox& box : level.floors) add(box, true);
  // Has to be read between the two loops, while the soup holds nothing but floors.
  soup.floorTriangles = static_cast<int>(soup.areas.size());
  for (const NavBox& box : level.obstacles) add(box, false);
  return soup;
}

// Recast and Detour as their sample drives them, with the configuration NavMesh uses.
bool RawBuild(const Soup& soup, const NavMeshSettings& settings) {
  // False turns off the context's log and timers, so they add nothing to the measured build.
  rcContext context(false);
  const float cs = settings.cellSize, ch = settings.EffectiveCellHeight();
  rcConfig config{};
  config.cs = cs;
  config.ch = ch;
  config.walkableSlopeAngle = settings.maxSlope;
  // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
  // rounding never lets an agent through where its real size would not fit: a radius of 0.5 on
  // cells of 0.2 is 2.5 cells and becomes 3.
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  // Twelve world units expressed in cells.
  config.maxEdgeLen = static_cast<int>(12.0f / cs);
  config.maxSimplificationError = 1.3f;
  // Both areas count cells: 64 is a patch of 8 x 8, 400 one of 20 x 20.
  config.minRegionArea = 64;
  config.mergeRegionArea = 400;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = cs * 6;
  config.detailSampleMaxError = ch;
  const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
  rcCalcBounds(soup.vertices.data(), vertexCount, config.bmin, config.bmax);
  // The tight bounds end at the wall tops, at y 2. This adds one agent height of room above them,
  // and must come before the grid size and the heightfield are made from the bounds.
  config.bmax[1] += settings.agentHeight;
  rcCalcGridSize(config.bmin, config.bmax, cs, &config.width, &config.height);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, cs, ch);
  const int total = static_cast<int>(soup.areas.size());
  rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(), soup.areas.data(),
                       soup.floorTriangles, *solid, config.walkableClimb);
  // The walls follow from the same arrays. The index pointer skips three entries for each floor
  // triangle and the area pointer one, so 12 floor triangles mean offsets of 36 and 12; the vertex
  // pointer stays, as the indices are absolute.
  rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data() + soup.floorTriangles * 3,
                       soup.areas.data() + soup.floorTriangles, total - soup.floorTriangles, *solid, config.walkableClimb);
  // This pass can make spans walkable again, so it runs before the next two, which only take
  // walkability away.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact);
  // The compact field holds its own copy of the open space, so the solid one can go already. The
  // compact one is still needed for the detail mesh.
  rcFreeHeightField(solid);
  // Pulls the walkable area back from walls and edges by the agent's radius, so that an agent's
  // centre may go anywhere on the finished mesh. The regions have to be built from the shrunken
  // area.
  rcErodeWalkableArea(&context, config.walkableRadius, *compact);
  // The watershed partitioning in rcBuildRegions reads this distance field, so the two calls
  // cannot change places.
  rcBuildDistanceField(&context, *compact);
  rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea);
  rcContourSet* contours = rcAllocContourSet();
  rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours);
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys);
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail);
  // Recast leaves the flags for the caller to fill. A polygon with no flag set is refused by
  // Detour's default query filter, so each one gets a bit.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;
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
  // Detour takes the agent's sizes in world units, unlike the cell counts that Recast was given
  // above.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  std::memcpy(params.bmin, polys->bmin, sizeof params.bmin);
  std::memcpy(params.bmax, polys->bmax, sizeof params.bmax);
  params.cs = cs;
  params.ch = ch;
  // The bounding volume tree speeds up finding polygons by position; making it is part of the
  // timed work.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  bool ok = dtCreateNavMeshData(&params, &data, &size);
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the data block to the mesh, which frees it with the tile. If creating
  // the data failed, ok is already false and init is not called.
  ok = ok && dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA));
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  ok = ok && dtStatusSucceed(query->init(mesh, 4096));
  // The query refers to the mesh, so it is released first.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  rcFreePolyMeshDetail(detail);
  rcFreePolyMesh(polys);
  rcFreeContourSet(contours);
  rcFreeCompactHeightfield(compact);
  return ok;
}

// The level is made once outside the loop. The mesh goes out of scope at the end of each pass, so
// releasing it is timed, just as RawBuild frees what it made.
void BM_NavMeshBuild_Ours(benchmark::State& state) {
  const NavGeometry level = MakeLevel();
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = Platform::NavMesh::Build(level, NavMeshSettings{}, error);
    if (!mesh) state.SkipWithError(error.c_str());
    polygons = mesh ? mesh->stats().polygons : 0;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}

// The soup is prepared before the timer starts, so turning boxes into triangles is not part of the
// raw time.
void BM_NavMeshBuild_RawRecast(benchmark::State& state) {
  const Soup soup = MakeSoup(MakeLevel());
  for (auto _ : state)
    if (!RawBuild(soup, NavMeshSettings{})) state.SkipWithError("raw build failed");
}

// Trips for the agents: starts and destinations on the mesh, a fixed seed.
std::vector<Vector3> MakePoints(const Platform::NavMesh& mesh, int count, unsigned seed) {
  // The same seed on the same mesh gives the same points, which is how both agent benchmarks get
  // identical trips.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(-19, 19);
  std::vector<Vector3> points;
  // Draws until enough points were accepted: a spot with no mesh within reach of the sample is
  // dropped and another drawn. The mesh must therefore cover some of the square from -19 to 19, or
  // the loop would not end.
  while (static_cast<int>(points.size()) < count) {
    Vector3 at;
    if (mesh.SamplePosition({place(random), 0, place(random)}, 0.5f, at)) points.push_back(at);
  }
  return points;
}

// Agents step through the destinations by 7. As 7 and 64 share no factor, an agent visits all 64
// before one repeats; a count divisible by 7 would leave it circling among a few.
constexpr int kDestinations = 64;

void BM_Agents_Ours(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Platform::HeadlessRunner runner;
  auto& navigation = runner.engine().AddSubsystem<Platform::NavigationSystem>();
  // Raw Detour plans every walker in every update; so does ours here, so that the pair times the
  // same work.
  navigation.SetCoasting(false);
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Level");
  if (!navigation.Build(scene, MakeLevel(), NavMeshSettings{})) return state.SkipWithError("no mesh");
  const auto starts = MakePoints(*navigation.MeshOf(scene), count, 3);
  const auto destinations = MakePoints(*navigation.MeshOf(scene), kDestinations, 5);
  std::vector<Platform::NavAgent*> agents;
  // For each agent, the index of the destination it was last sent to. Agent 0 starts at 0, so its
  // first trip goes to 7, then 14 and so on.
  std::vector<int> next(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Platform::SceneObject& object = scene.CreateObject("Agent");
    object.transform().SetPosition(starts[static_cast<std::size_t>(i)]);
    agents.push_back(&object.AddComponent<Platform::NavAgent>());
    next[static_cast<std::size_t>(i)] = i % kDestinations;
  }
  auto retarget = [&] {
    for (int i = 0; i < count; ++i) {
      Platform::NavAgent& agent = *agents[static_cast<std::size_t>(i)];
      // Arrived (or never sent): no path and none pending. remainingDistance would say the same but
      // measures the whole path, which this loop is not here to time.
      if (agent.hasPath() || agent.pathPending()) continue;
      int& at = next[static_cast<std::size_t>(i)];
      at = (at + 7) % kDestinations;
      agent.SetDestination(destinations[static_cast<std::size_t>(at)]);
    }
  };
  for (int i = 0; i < 120; ++i) {  // everyone placed, with paths, up to walking speed
    retarget();
    navigation.OnNavigate(kFrame);
  }
  int64_t allocations = 0;
  for (auto _ : state) {
    retarget();
    // Counted around the update alone, so anything retarget allocates is left out of the figure,
    // although its time is measured.
    const int64_t before = Platform::Bench::AllocationCount();
    navigation.OnNavigate(kFrame);
    allocations += Platform::Bench::AllocationCount() - before;
  }
  // Agent updates divided by time, then inverted, gives seconds for one agent in one update. With
  // 50 agents, 1000 updates in 0.1 s are 50000 agent updates, or 2 microseconds each.
  state.counters["time_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The mesh comes from NavMesh here as well, so the pair differs only in what drives the crowd. The
// crowd keeps a pointer into that mesh, which has to outlive it.
void BM_Agents_RawDetour(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string error;
  auto mesh = Platform::NavMesh::Build(MakeLevel(), NavMeshSettings{}, error);
  if (!mesh) return state.SkipWithError(error.c_str());
  const NavMeshSettings& settings = mesh->settings();
  const auto starts = MakePoints(*mesh, count, 3);
  const auto destinations = MakePoints(*mesh, kDestinations, 5);
  dtCrowd* crowd = dtAllocCrowd();
  // The crowd as ours makes it, so that the pair times the same work: neighbour-grid cells two
  // thirds of the query range (twice the range wide) and Detour's two-ring sampling pattern.
  crowd->init(256, settings.agentRadius * 12 * 2.0f / 3.0f, &mesh->detour());
  // Starts from Detour's defaults in slot 0, changes four fields and puts the set back. The agents
  // use slot 0 because their zeroed parameters leave the avoidance type at 0.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.4f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtCrowdAgentParams params{};
  params.radius = settings.agentRadius;
  params.height = settings.agentHeight;
  params.maxAcceleration = 8;
  params.maxSpeed = 3.5f;
  // The init call above was sized from this range: 12 radii times two thirds is 8, and Detour
  // makes its grid cells three times that, 24 radii. A change here needs the same change there.
  params.collisionQueryRange = settings.agentRadius * 12;
  params.pathOptimizationRange = settings.agentRadius * 30;
  params.separationWeight = 0.5f;
  // The weight, range and avoidance values set above take effect only through their flags here.
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  std::vector<int> next(static_cast<std::size_t>(count));
  std::vector<float> positions(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    const Vector3& p = starts[static_cast<std::size_t>(i)];
    const float at[3] = {p.x, p.y, p.z};
    // The returned index is not kept. An empty crowd fills its slots in order, so agent i sits at
    // index i as long as count stays within the 256 given to init.
    crowd->addAgent(at, &params);
    next[static_cast<std::size_t>(i)] = i % kDestinations;
  }
  const float extents[3] = {1, 2, 1};
  auto retarget = [&] {
    for (int i = 0; i < count; ++i) {
      const dtCrowdAgent* agent = crowd->getAgent(i);
      const bool idle = agent->targetState == DT_CROWDAGENT_TARGET_NONE;
      // The corner list holds only the next few turns of the path, so the last one counts as the
      // goal only when it carries the end flag. The check for ncorners above 0 must stay first,
      // since the index is ncorners - 1.
      const bool arrived = agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->ncorners > 0 &&
                           (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                           dtVdist(agent->npos, &agent->cornerVerts[(agent->ncorners - 1) * 3]) < 0.05f;
      if (!idle && !arrived) continue;
      int& at = next[static_cast<std::size_t>(i)];
      at = (at + 7) % kDestinations;
      const Vector3& d = destinations[static_cast<std::size_t>(at)];
      const float target[3] = {d.x, d.y, d.z};
      dtPolyRef ref = 0;
      float nearest[3];
      // The crowd wants a polygon and a point on it, not a bare position, so the destination is
      // first snapped to the mesh.
      crowd->getNavMeshQuery()->findNearestPoly(target, extents, crowd->getFilter(0), &ref, nearest);
      crowd->requestMoveTarget(i, ref, nearest);
    }
  };
  // Two simulated seconds. From rest, at acceleration 8, the top speed of 3.5 takes about 0.44 s,
  // so the walkers are up to speed well before timing.
  for (int i = 0; i < 120; ++i) {
    retarget();
    crowd->update(kFrame, nullptr);
  }
  for (auto _ : state) {
    retarget();
    crowd->update(kFrame, nullptr);
    // What any engine does next: carry the positions out.
    for (int i = 0; i < count; ++i) std::memcpy(&positions[static_cast<std::size_t>(i) * 3], crowd->getAgent(i)->npos, sizeof(float) * 3);
    benchmark::DoNotOptimize(positions.data());
  }
  state.counters["time_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Done before the function returns, while the mesh it points into still exists.
  dtFreeCrowd(crowd);
}

BENCHMARK(BM_NavMeshBuild_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshBuild_RawRecast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Agents_Ours)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Agents_RawDetour)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Prints our/raw for each pair after the usual table, from the medians when run with repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the time of each plain run and of each median, skipping the mean, deviation and other
  // aggregates. A median is stored under the plain name, so it replaces the runs reported before
  // it.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.benchmark_name();
      // Cuts the suffix: BM_Agents_Ours/50_median is stored as BM_Agents_Ours/50. A name without
      // it is kept whole, as find then returns npos.
      _times[name.substr(0, name.find("_median"))] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Runs after the last benchmark, when both halves of each pair have had their turn. A ratio
  // below 1 means ours took less time.
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> pairs[] = {{"BM_NavMeshBuild_Ours", "BM_NavMeshBuild_RawRecast"},
                                                        {"BM_Agents_Ours/50", "BM_Agents_RawDetour/50"},
                                                        {"BM_Agents_Ours/200", "BM_Agents_RawDetour/200"}};
    for (const auto& [oursName, rawName] : pairs) {
      auto ours = _times.find(oursName);
      auto raw = _times.find(rawName);
      // A filter on the command line may leave out one half of a pair, and then no ratio is
      // printed. The + 3 below drops the BM_ from the name.
      if (ours != _times.end() && raw != _times.end())
        std::printf("%s our/raw time ratio: %.3f\n", oursName + 3, ours->second / raw->second);
    }
  }

 private:
  std::map<std::string, double> _times;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN so that RatioReporter can be passed in. Raising the log
// level first keeps messages below a warning out of the table and the timings.
int main(int argc, char** argv) {
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is a mistake and ends the run
  // with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
