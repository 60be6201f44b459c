// Line casts and OverlapBox in a level of 100 walls, each against raw Bullet doing the same work in
// the same binary: Bullet's closest-hit ray test and its contact test. Prints our/raw time ratios
// at the end, and how far Bullet's ray distances are from the exact ones. A frame of play in the
// same level shows the per-frame cost and that it allocates nothing.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::Quaternion;
using Platform::Vector3;

// Walls, Rays and Probes each make their data once from a fixed seed, so OurLevel and RawLevel
// hold the same walls in the same order and are asked the same questions. The timed loops cycle
// through those queries. A wall's place in that order is its identity on both sides, which lets
// the raw ray benchmark check whether Bullet and our world met the same one. BM_PlayFrame builds
// its own fuller scene around the same walls and moves it by a frame counter. RatioReporter
// matches the pairs by the endings _Ours and _RawBullet in the benchmark names.
struct Wall {
  Vector3 center;
  Vector3 size;
  float yaw;
};

// A sight line from MakeRays. Each is 5 units long, and the distance check in
// BM_LineCast_RawBullet depends on that length.
struct Segment {
  Vector3 start;
  Vector3 end;
};

// One overlap query. Its half extents are the same for the whole set, so the raw benchmark can use
// a single Bullet shape for all of them.
struct Probe {
  Vector3 center;
  Vector3 halfExtents;
  Quaternion rotation;
};

// A 40 x 40 level: 100 walls of assorted lengths at random headings, a fixed seed.
std::vector<Wall> MakeWalls() {
  // One generator feeds the four distributions in turn, so an added or reordered draw changes
  // every wall after it, and with them the rays that are accepted.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-20, 20), length(1.5f, 6), thickness(0.25f, 0.6f), heading(0, 360);
  std::vector<Wall> walls;
  for (int i = 0; i < 100; ++i) walls.push_back({{place(random), 1, place(random)}, {length(random), 2, thickness(random)}, heading(random)});
  return walls;
}

// Tries each wall in turn with the exact box shape. That is slow but runs only while the rays are
// made, before any timing.
bool InsideAWall(const std::vector<Wall>& walls, const Vector3& point) {
  for (const Wall& wall : walls)
    if (Platform::ColliderShape::Box(wall.center, Quaternion::Euler(0, wall.yaw, 0), wall.size * 0.5f).Contains(point))
      return true;
  return false;
}

// Sight lines of 5 units at eye height, as the vision cones cast them. They start in the open, where
// Bullet and the exact test answer the same question (Bullet has no rule for starts inside a shape).
std::vector<Segment> MakeRays(const std::vector<Wall>& walls) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-20, 20), angle(0, 6.2831853f);
  std::vector<Segment> rays;
  // The count must be a power of two, because the timed loops wrap their index with a mask of size
  // - 1.
  while (rays.size() < 4096) {
    Vector3 start(place(random), 1, place(random));
    // Drawn before the start is tested, so a rejected attempt uses up its angle too. Angle 0 looks
    // along +z, and sine and cosine give a direction of length 1 that is then stretched to 5.
    float a = angle(random);
    if (!InsideAWall(walls, start)) rays.push_back({start, start + Vector3(std::sin(a), 0, std::cos(a)) * 5});
  }
  return rays;
}

// The vision cone's quick test: a flat 5 x 4.5 box ahead of an enemy.
std::vector<Probe> MakeProbes() {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> place(-20, 20), heading(0, 360);
  std::vector<Probe> probes;
  // Also a power of two, for the same masking of the index. The half height of 0 makes these boxes
  // truly flat.
  for (int i = 0; i < 1024; ++i)
    probes.push_back({{place(random), 1, place(random)}, {2.5f, 0, 2.25f}, Quaternion::Euler(0, heading(random), 0)});
  return probes;
}

// Built on the first call and shared from then on. The benchmarks ask for it before their timed
// loops, so making the data is not measured.
const std::vector<Wall>& Walls() {
  static const std::vector<Wall> walls = MakeWalls();
  return walls;
}
const std::vector<Segment>& Rays() {
  // Needs the walls to keep the starts in the open, so the first call here builds them as well if
  // nothing else has.
  static const std::vector<Segment> rays = MakeRays(Walls());
  return rays;
}
const std::vector<Probe>& Probes() {
  static const std::vector<Probe> probes = MakeProbes();
  return probes;
}

// The walls as scene objects with box colliders, in an engine of its own that lives as long as the
// benchmark using it.
class OurLevel {
 public:
  OurLevel() {
    Platform::Scene& scene = _runner.engine().CreateEmptyScene("Bench");
    for (const Wall& wall : Walls()) {
      Platform::SceneObject& object = scene.CreateObject("Wall");
      object.transform().SetPosition(wall.center);
      object.transform().SetEulerAngles({0, wall.yaw, 0});
      auto& box = object.AddComponent<Platform::BoxCollider>();
      // Takes the full size, whereas Bullet's box shape in RawLevel takes half of it.
      box.SetSize(wall.size);
      // Pushed in the order of Walls(), so a position in this list is the wall's number.
      _walls.push_back(&box);
    }
    // One step with all the walls in place, before any query is asked.
    _runner.Step();
  }
  Platform::PhysicsWorld& world() { return Platform::PhysicsWorld::Of(_runner.engine()); }
  // The wall's number, or 100 for a collider that is not in the list. No wall has that number and
  // it is not the -1 of a miss, so such a hit would count as a disagreement.
  int IndexOf(const Platform::Collider* collider) const {
    return static_cast<int>(std::find(_walls.begin(), _walls.end(), collider) - _walls.begin());
  }

 private:
  Platform::HeadlessRunner _runner;
  // Pointers for looking up only; the scene's objects hold the colliders.
  std::vector<const Platform::Collider*> _walls;
};

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The same walls as plain Bullet collision objects, with no engine around them. Bullet keeps bare
// pointers to the shapes and objects, so this class owns both and keeps them for the life of the
// world.
class RawLevel {
 public:
  RawLevel() : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_configuration) {
    for (const Wall& wall : Walls()) {
      auto shape = std::make_unique<btBoxShape>(Bt(wall.size * 0.5f));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(Bt(Quaternion::Euler(0, wall.yaw, 0)), Bt(wall.center)));
      // Read before the object is pushed, so the first wall gets 0 and the numbers agree with
      // OurLevel::IndexOf.
      object->setUserIndex(static_cast<int>(_objects.size()));
      // Walls are in the static group and ignore each other. Ray and contact queries use Bullet's
      // default group, which the mask still lets through.
      _world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      _shapes.push_back(std::move(shape));
      _objects.push_back(std::move(object));
    }
    // Brings the bounding boxes up to date once all the walls are in, before the first query.
    _world.updateAabbs();
  }
  ~RawLevel() {
    // The objects are members declared after the world and so are destroyed before it. Without
    // this the world's destructor would still visit them.
    for (auto& object : _objects) _world.removeCollisionObject(object.get());
  }
  btCollisionWorld& world() { return _world; }

 private:
  // The order of these members matters: the dispatcher takes the configuration's address, and the
  // world takes the addresses of all three above it.
  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher;
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world;
  std::vector<std::unique_ptr<btBoxShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

void BM_LineCast_Ours(benchmark::State& state) {
  OurLevel level;
  Platform::PhysicsWorld& world = level.world();
  const auto& rays = Rays();
  std::size_t i = 0, hits = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    // Wraps without a division: with 4096 rays the mask is 4095, so after ray 4095 comes ray 0
    // again.
    const Segment& ray = rays[i++ & (rays.size() - 1)];
    Platform::RaycastHit hit;
    int64_t before = Platform::Bench::AllocationCount();
    bool met = world.LineCast(ray.start, ray.end, hit);
    // The count is read on both sides of the cast alone, so only what LineCast allocates is added.
    allocations += Platform::Bench::AllocationCount() - before;
    hits += met;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Comparable with the figure of the raw benchmark: if the two lie far apart, the pair is not
  // doing the same work.
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["allocs_per_ray"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_LineCast_RawBullet(benchmark::State& state) {
  RawLevel level;
  btCollisionWorld& world = level.world();
  const auto& rays = Rays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Segment& ray = rays[i++ & (rays.size() - 1)];
    btVector3 from = Bt(ray.start), to = Bt(ray.end);
    // Made anew for each ray, since it remembers the closest fraction found and would otherwise
    // hide hits further away than the last one.
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world.rayTest(from, to, result);
    hits += result.hasHit();
    benchmark::DoNotOptimize(result.m_closestHitFraction);
  }
  state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());

  // How Bullet's answers differ from the exact ones over the whole ray set: rays where it meets
  // another wall or none (grazing corners, starts a hair from a face), and the distance error where
  // both meet the same wall.
  OurLevel ours;
  double worst = 0;
  int disagreements = 0;
  // Runs after the timed loop, so it costs the measurement nothing. It goes over the whole set
  // once, however many iterations were timed.
  for (const Segment& ray : rays) {
    btVector3 from = Bt(ray.start), to = Bt(ray.end);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world.rayTest(from, to, result);
    Platform::RaycastHit hit;
    bool met = ours.world().LineCast(ray.start, ray.end, hit);
    // A miss is -1 on both sides, so two misses agree, and a hit against a miss is a disagreement.
    int exact = met ? ours.IndexOf(hit.collider) : -1;
    int approximate = result.hasHit() ? result.m_collisionObject->getUserIndex() : -1;
    if (exact != approximate) {
      ++disagreements;
    } else if (met) {
      // Bullet gives the hit as a fraction of the segment, which is 5 long: 0.5 means 2.5 units.
      // Only rays that met the same wall get here, so the error is not mixed up with hits on
      // another one.
      worst = std::max(worst, std::abs(static_cast<double>(result.m_closestHitFraction) * 5 - hit.distance));
    }
  }
  state.counters["raw_max_error_m"] = worst;
  // A share of all the rays: 41 of 4096 would show as about 0.01.
  state.counters["raw_other_wall"] = static_cast<double>(disagreements) / static_cast<double>(rays.size());
}

void BM_OverlapBox_Ours(benchmark::State& state) {
  OurLevel level;
  Platform::PhysicsWorld& world = level.world();
  const auto& probes = Probes();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Probe& probe = probes[i++ & (probes.size() - 1)];
    hits += world.OverlapBox(probe.center, probe.halfExtents, probe.rotation);
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Notes whether a probe really touches something. Bullet may also report points where the shapes
// are close but still apart, with a distance above 0, and these are passed over; a distance of
// exactly 0 counts as touching.
struct AnyContact : btCollisionWorld::ContactResultCallback {
  bool any = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) any = true;
    return 0;
  }
};

void BM_OverlapBox_RawBullet(benchmark::State& state) {
  RawLevel level;
  btCollisionWorld& world = level.world();
  const auto& probes = Probes();
  // Bullet's boxes need some thickness; a flat box is given a millimetre.
  btBoxShape shape(btVector3(2.5f, 0.001f, 2.25f));
  // A Bullet box includes its margin in its half extents, so the margin has to be smaller than the
  // half height of 0.001; it is set to half of that.
  shape.setMargin(0.0005f);
  // Never added to the world. contactTest takes it from outside, so one object serves all the
  // probes and only its transform changes.
  btCollisionObject probeObject;
  probeObject.setCollisionShape(&shape);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Probe& probe = probes[i++ & (probes.size() - 1)];
    probeObject.setWorldTransform(btTransform(Bt(probe.rotation), Bt(probe.center)));
    // A new one for each probe, because any is set but never cleared.
    AnyContact result;
    world.contactTest(&probeObject, result);
    hits += result.any;
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// A frame of play in the same level: ten enemies walking (static capsules moved by code), the
// player's radar volume among them, nine cash pieces tumbling on the floor, and each enemy's nine
// sight lines. Reports the time and heap allocations of a frame, which must be none.
void BM_PlayFrame(benchmark::State& state) {
  // A runner of its own instead of an OurLevel, since the moving objects have to go into the same
  // scene as the walls.
  Platform::HeadlessRunner runner;
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Bench");
  for (const Wall& wall : Walls()) {
    Platform::SceneObject& object = scene.CreateObject("Wall");
    object.transform().SetPosition(wall.center);
    object.transform().SetEulerAngles({0, wall.yaw, 0});
    object.AddComponent<Platform::BoxCollider>().SetSize(wall.size);
  }
  Platform::SceneObject& floor = scene.CreateObject("Floor");
  // One unit thick and centred half a unit down, which puts the surface at y 0, where the walls
  // stand.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<Platform::BoxCollider>().SetSize({40, 1, 40});
  Platform::SceneObject& player = scene.CreateObject("Player");
  auto& radar = player.AddComponent<Platform::SphereCollider>();
  radar.SetRadius(6);
  // A trigger reports what enters it without pushing it, so the sphere can sweep through walls and
  // enemies.
  radar.SetIsTrigger(true);
  std::vector<Platform::SceneObject*> enemies;
  for (int i = 0; i < 10; ++i) {
    Platform::SceneObject& enemy = scene.CreateObject("Enemy");
    auto& capsule = enemy.AddComponent<Platform::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Half of the height of 1.8, so the capsule's foot is at the object's own position on the
    // floor.
    capsule.SetCenter({0, 0.9f, 0});
    enemies.push_back(&enemy);
  }
  for (int i = 0; i < 9; ++i) {
    Platform::SceneObject& cash = scene.CreateObject("Cash");
    // Three columns half a unit apart, each piece 0.3 higher than the one before: piece 4 starts
    // at x 0.5 and y 1.7. None of them starts inside another.
    cash.transform().SetPosition({static_cast<float>(i % 3) * 0.5f, 0.5f + static_cast<float>(i) * 0.3f, 0});
    cash.AddComponent<Platform::BoxCollider>().SetSize({0.3f, 0.1f, 0.3f});
    auto& body = cash.AddComponent<Platform::RigidBody>();
    // The sideways push runs from -4 for the first piece to 4 for the last, so the pile scatters
    // as it falls.
    body.AddForce({static_cast<float>(i) - 4, 3, 1}, Platform::ForceMode::Impulse);
  }
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(runner.engine());
  int frame = 0;
  // One frame: place the player and the enemies, step the engine, then cast the sight lines from
  // where the enemies now stand. The warm-up and the timed loop share the frame counter, so motion
  // carries on without a jump between them.
  auto play = [&] {
    float t = static_cast<float>(frame++) / 60;
    player.transform().SetPosition({std::sin(t * 0.3f) * 10, 0, std::cos(t * 0.2f) * 10});
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      // Each enemy runs one radian ahead of the one before it, which spreads them along the same
      // path.
      float a = t * 0.5f + static_cast<float>(i);
      enemies[i]->transform().SetPosition({std::sin(a) * 12, 0, std::cos(a * 1.3f) * 12});
      // 57.3 turns radians into degrees, about 180 / pi.
      enemies[i]->transform().SetEulerAngles({0, a * 57.3f, 0});
    }
    runner.Step(1.0f / 60);
    for (Platform::SceneObject* enemy : enemies) {
      Vector3 eyes = enemy->transform().position() + Vector3(0, 1, 0);
      for (int k = 0; k < 9; ++k) {
        Vector3 rim = enemy->transform().TransformPoint({2.5f * (static_cast<float>(k) / 4 - 1), 1, 4.5f});
        Platform::RaycastHit hit;
        benchmark::DoNotOptimize(world.LineCast(eyes, rim, hit));
      }
    }
  };
  for (int i = 0; i < 120; ++i) play();  // past the first contacts and volume entries
  int64_t allocations = 0;
  for (auto _ : state) {
    // Unlike the line cast benchmark, this counts the whole frame: the moves, the step and the
    // casts.
    int64_t before = Platform::Bench::AllocationCount();
    play();
    allocations += Platform::Bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Reported in microseconds, while the four below keep the default unit. Both halves of a pair need
// the same unit, as the ratio divides the reported numbers directly.
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineCast_Ours);
BENCHMARK(BM_LineCast_RawBullet);
BENCHMARK(BM_OverlapBox_Ours);
BENCHMARK(BM_OverlapBox_RawBullet);

// Prints our/raw for each pair after the usual table, from the medians when run with repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Called as results come in. It stores their times, then passes the runs on so that the usual
  // table still appears.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // A median loses its suffix and takes the place of the single runs stored under the same
      // name; a name without the suffix passes through whole.
      std::string base = name.substr(0, name.find("_median"));
      _times[base] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // The base names to which the two endings are added. A new pair shows up here only once its
    // base is in this list.
    for (const char* pair : {"BM_LineCast", "BM_OverlapBox"}) {
      auto ours = _times.find(std::string(pair) + "_Ours");
      auto raw = _times.find(std::string(pair) + "_RawBullet");
      // With only one half of the pair run there is nothing to divide, and the line is left out.
      // The + 3 below skips the BM_ of the printed name.
      if (ours != _times.end() && raw != _times.end())
        std::printf("%s our/raw time ratio: %.3f\n", pair + 3, ours->second / raw->second);
    }
  }

 private:
  // CPU time for one iteration, by benchmark name; filled in ReportRuns and read in Finalize.
  std::map<std::string, double> _times;
};

}  // namespace

// A main of its own is needed to hand RatioReporter to the library. An argument that Initialize
// did not recognise ends the program with 1 before anything is timed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
