// Guard vision at scale: the neutral workload of bench/vision/README.md (walls on a floor, guards
// on straight patrols, each looking through a box test and line casts on alternate frames), loaded
// into the engine's physics world and run with its own OverlapBox and LineCast. Reports the median
// and 95th percentile of a frame, the cost per guard-frame and the line casts per frame, which
// check the port against the workload's own figures (about 39, 355 and 3,830).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

#ifndef QC_BENCH_DATA
#define QC_BENCH_DATA "bench"
#endif

namespace {

using Platform::Quaternion;
using Platform::Vector3;

constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kWallLayer = 10;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr float kStep = 2.5f / 60;

struct Guard {
  Platform::SceneObject* object;
  Vector3 a, b;  // the patrol's ends; b is the current target
  Vector3 position;
  Vector3 facing{0, 0, 1};
  float distances[9] = {};
};

class VisionWorkload {
 public:
  // `keep`, when given, keeps only the layout's first guards (the phases' diagnostic cases).
  explicit VisionWorkload(int guards, int keep = -1) : _world(Platform::PhysicsWorld::Of(_runner.engine())) {
    const std::string path = std::string(QC_BENCH_DATA) + "/vision/layout_" + std::to_string(guards) + ".json";
    std::string error;
    std::optional<std::string> text = Platform::ReadTextFile(path, error);
    std::optional<Platform::Json> parsed = text ? Platform::ParseJson(path, *text, error) : std::nullopt;
    if (!parsed) {
      Platform::Log::Error(error);
      std::abort();
    }
    const Platform::Json& layout = *parsed;
    Platform::Scene& scene = _runner.engine().CreateEmptyScene("Vision");
    const float floor = layout["floor"].get<float>();
    Platform::SceneObject& ground = scene.CreateObject("Floor");
    ground.SetLayer(kWallLayer);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Platform::BoxCollider>().SetSize({floor, 1, floor});
    for (const auto& row : layout["walls_cx_cz_sx_sz"]) {
      Platform::SceneObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(kWallLayer);
      wall.transform().SetPosition({row[0].get<float>(), 1, row[1].get<float>()});
      wall.AddComponent<Platform::BoxCollider>().SetSize({row[2].get<float>(), 2, row[3].get<float>()});
    }
    _player = &scene.CreateObject("Player");
    _player->SetLayer(kPlayerLayer);
    AddCapsule(*_player);
    for (const auto& row : layout["guards_ax_az_bx_bz"]) {
      if (keep >= 0 && static_cast<int>(_guards.size()) == keep) break;
      Guard guard;
      guard.object = &scene.CreateObject("Guard");
      guard.object->SetLayer(kEnemyLayer);
      AddCapsule(*guard.object);
      guard.a = {row[0].get<float>(), 0.9f, row[1].get<float>()};
      guard.b = {row[2].get<float>(), 0.9f, row[3].get<float>()};
      guard.position = guard.a;
      _guards.push_back(guard);
    }
    if (static_cast<int>(_guards.size()) != (keep >= 0 ? keep : guards)) std::abort();
  }

  // Microseconds spent in each part of the frames timed with phases.
  struct Phases {
    double move = 0, sync = 0, look = 0, step = 0;
  };

  // One frame of the workload: the player, the guards, the active half's vision, the world's step.
  // With `phases` each part is timed, the colliders' catching up with the moves (which the first
  // query would do) apart from the queries.
  void Frame(Phases* phases = nullptr) {
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double, std::micro>(to - from).count();
    };
    Clock::time_point start, moved, synced, looked;
    if (phases) start = Clock::now();
    const float theta = static_cast<float>(_frame + 1) / 60 * 3 / 8;
    _player->transform().SetPosition({8 * std::cos(theta), 0.9f, 8 * std::sin(theta)});
    _player->transform().SetRotation(Yaw({-std::sin(theta), 0, std::cos(theta)}));
    for (Guard& guard : _guards) Move(guard);
    if (phases) {
      moved = Clock::now();
      _world.SyncTransforms();
      synced = Clock::now();
    }
    const std::size_t half = _guards.size() / 2;
    const bool even = _frame % 2 == 0;
    for (std::size_t j = even ? 0 : half; j < (even ? half : _guards.size()); ++j) Look(_guards[j]);
    if (phases) looked = Clock::now();
    _world.OnFixedStep(1.0f / 60);
    if (phases) {
      const Clock::time_point stepped = Clock::now();
      phases->move += micros(start, moved);
      phases->sync += micros(moved, synced);
      phases->look += micros(synced, looked);
      phases->step += micros(looked, stepped);
    }
    ++_frame;
  }

  int guardCount() const { return static_cast<int>(_guards.size()); }

  int64_t casts = 0;
  int64_t sightings = 0;

 private:
  static void AddCapsule(Platform::SceneObject& object) {
    object.transform().SetPosition({0, 0.9f, 0});
    auto& capsule = object.AddComponent<Platform::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
  }

  static Quaternion Yaw(const Vector3& facing) {
    return Quaternion::Euler(0, std::atan2(facing.x, facing.z) * 57.29577951f, 0);
  }

  static void Move(Guard& guard) {
    Vector3 toTarget = guard.b - guard.position;
    const float distance = toTarget.Magnitude();
    if (distance > 0) guard.facing = toTarget / distance;
    if (distance <= kStep) {
      guard.position = guard.b;
      std::swap(guard.a, guard.b);
    } else {
      guard.position = guard.position + guard.facing * kStep;
    }
    guard.object->transform().SetPosition(guard.position);
    guard.object->transform().SetRotation(Yaw(guard.facing));
  }

  // Guard-local (x, y, z) in the world: +z the facing, +x its right.
  static Vector3 World(const Guard& guard, float x, float y, float z) {
    const Vector3& f = guard.facing;
    return guard.position + Vector3(f.z, 0, -f.x) * x + Vector3(0, y, 0) + Vector3(f.x, 0, f.z) * z;
  }

  void Look(Guard& guard) {
    constexpr int walls = 1 << kWallLayer;
    constexpr int player = 1 << kPlayerLayer;
    const Vector3 center = World(guard, 0, 0, 2.25f);
    const Quaternion rotation = Yaw(guard.facing);
    const Vector3 halfExtents(2.5f, 0.05f, 2.25f);
    const bool found = _world.OverlapBox(center, halfExtents, rotation, walls | player);
    const bool touchedPlayer = found && _world.OverlapBox(center, halfExtents, rotation, player);
    bool stored = false;
    for (float d : guard.distances) stored = stored || d != 0;
    const Vector3 o = guard.position;
    if (found || stored) {
      for (int i = 0; i < 9; ++i) {
        Platform::RaycastHit hit;
        ++casts;
        guard.distances[i] = _world.LineCast(o, World(guard, -2.5f + 0.625f * static_cast<float>(i), 0, 4.5f), hit, walls)
                                 ? (hit.point - o).Magnitude()
                                 : 0.0f;
      }
    }
    if (!touchedPlayer) return;
    bool sees = false;
    for (int i = 2; i <= 6; ++i) {
      const Vector3 far = World(guard, -2.5f + 0.625f * static_cast<float>(i), 0, 4.5f);
      const Vector3 end = guard.distances[i] == 0 ? far : o + (far - o).Normalized() * guard.distances[i];
      ++casts;
      sees = _world.LineCast(o, end, player) || sees;
    }
    sightings += sees;
  }

  Platform::HeadlessRunner _runner;
  Platform::PhysicsWorld& _world;
  Platform::SceneObject* _player = nullptr;
  std::vector<Guard> _guards;
  int _frame = 0;
};

// One iteration is one whole run: 60 frames of warm-up, then 600 frames timed one by one. The
// iteration's time (manual) is the mean of a measured frame; building the world is not timed.
void BM_GuardVision(benchmark::State& state) {
  const int guards = static_cast<int>(state.range(0));
  std::vector<double> micros(kMeasuredFrames);
  double medianSum = 0, p95Sum = 0, castsSum = 0;
  int64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    VisionWorkload workload(guards);
    for (int f = 0; f < kWarmUpFrames; ++f) workload.Frame();
    workload.casts = 0;
    double total = 0;
    const int64_t before = Platform::Bench::AllocationCount();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      workload.Frame();
      micros[static_cast<std::size_t>(f)] =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      total += micros[static_cast<std::size_t>(f)];
    }
    allocations += Platform::Bench::AllocationCount() - before;
    frames += kMeasuredFrames;
    state.SetIterationTime(total * 1e-6 / kMeasuredFrames);
    std::sort(micros.begin(), micros.end());
    medianSum += (micros[kMeasuredFrames / 2 - 1] + micros[kMeasuredFrames / 2]) / 2;
    p95Sum += micros[static_cast<std::size_t>(std::ceil(0.95 * kMeasuredFrames)) - 1];
    castsSum += static_cast<double>(workload.casts) / kMeasuredFrames;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["median_us"] = medianSum / runs;
  state.counters["p95_us"] = p95Sum / runs;
  state.counters["us_per_guard_frame"] = medianSum / runs / guards;
  state.counters["rays_per_frame"] = castsSum / runs;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_GuardVision)->Arg(10)->Arg(100)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Where a guard-frame goes, for finding what grows with the guards: the same runs with each part
// of a frame timed (the clock reads add a little to every frame, so BM_GuardVision stays the
// figure): nanoseconds per guard-frame moving the objects, bringing the colliders up to date and
// stepping, and the queries' nanoseconds per line cast (the box tests included). The first argument
// is the layout, the second how many of its guards are kept: the large map with a tenth of its
// guards tells a cost that follows the map from one that follows the guards.
void BM_GuardVisionPhases(benchmark::State& state) {
  const int layout = static_cast<int>(state.range(0)), keep = static_cast<int>(state.range(1));
  VisionWorkload::Phases total;
  double frames = 0, guardFrames = 0, casts = 0;
  for (auto _ : state) {
    VisionWorkload workload(layout, keep);
    for (int f = 0; f < kWarmUpFrames; ++f) workload.Frame();
    workload.casts = 0;
    VisionWorkload::Phases phases;
    for (int f = 0; f < kMeasuredFrames; ++f) workload.Frame(&phases);
    state.SetIterationTime((phases.move + phases.sync + phases.look + phases.step) * 1e-6 / kMeasuredFrames);
    total.move += phases.move, total.sync += phases.sync, total.look += phases.look, total.step += phases.step;
    frames += kMeasuredFrames;
    guardFrames += static_cast<double>(kMeasuredFrames) * workload.guardCount();
    casts += static_cast<double>(workload.casts);
  }
  state.counters["move_ns_per_guard_frame"] = total.move * 1e3 / guardFrames;
  state.counters["sync_ns_per_guard_frame"] = total.sync * 1e3 / guardFrames;
  state.counters["step_ns_per_guard_frame"] = total.step * 1e3 / guardFrames;
  state.counters["look_ns_per_guard_frame"] = total.look * 1e3 / guardFrames;
  state.counters["look_ns_per_cast"] = total.look * 1e3 / casts;
  state.counters["rays_per_frame"] = casts / frames;
}

BENCHMARK(BM_GuardVisionPhases)
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({1000, 1000})
    ->Args({1000, 100})
    ->Args({1000, 300})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
