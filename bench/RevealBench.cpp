// The player's radar and the hidden guards' footprints in a level of 30 walls: a frame with twelve
// guards standing inside the radar (twelve lines of sight a frame), the same frame with the radar
// switched off, and a frame of twelve hidden guards walking, each leaving a print every 0.3 s.
// Steady frames allocate nothing: a walker uses its faded prints again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "enemy/Footstep.h"
#include "enemy/FootstepsController.h"
#include "flow/GameInstaller.h"
#include "platform/content/AssetStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "player/PlayerRadar.h"
#include "player/PlayerVisualizer.h"
#include "units/EnemyVisualizer.h"

namespace {

using Platform::Vector3;

constexpr int kGuards = 12;

class RevealLevel {
 public:
  // Guards on a ring of `ringRadius` around the player.
  explicit RevealLevel(float ringRadius) {
    Platform::Engine& engine = runner.engine();
    Game::AddGameServices(engine);
    Game::RegisterGameComponents(engine.registry());
    if (!engine.LoadBuildList()) std::abort();
    Platform::Scene& scene = engine.CreateEmptyScene("Level");
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-20, 20), length(1.5f, 5), heading(0, 360);
    for (int i = 0; i < 30; ++i) {
      Vector3 at(place(random), 1, place(random));
      if (at.x * at.x + at.z * at.z < 7 * 7) continue;  // the player's surroundings stay open
      Platform::SceneObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(10);
      wall.transform().SetPosition(at);
      wall.transform().SetEulerAngles({0, heading(random), 0});
      wall.AddComponent<Platform::BoxCollider>().SetSize({length(random), 2, 0.4f});
    }
    std::string error;
    Platform::SceneObject* player = engine.assets().Prefab("prefabs/player.json", error);
    Platform::SceneObject* print = engine.assets().Prefab("prefabs/footprint.json", error);
    if (!player || !print) std::abort();
    Platform::Instantiate(*player);
    radar = Game::Player::PlayerVisualizer::instance->radar.Get();
    if (!radar) std::abort();
    for (int i = 0; i < kGuards; ++i) {
      Platform::SceneObject& guard = scene.CreateObject("Guard");
      guard.SetLayer(9);
      const float angle = 6.2831853f * static_cast<float>(i) / kGuards;
      guard.transform().SetPosition({std::sin(angle) * ringRadius, 0, std::cos(angle) * ringRadius});
      auto& capsule = guard.AddComponent<Platform::CapsuleCollider>();
      capsule.SetRadius(0.4f);
      capsule.SetHeight(1.9f);
      capsule.SetCenter({0, 0.95f, 0});
      Platform::SceneObject& body = scene.CreateObject("Body", &guard.transform());
      body.AddComponent<Platform::MeshFilter>();
      auto& visualizer = guard.AddComponent<EnemyVisualizer>();
      visualizer.myMeshes.emplace_back(body.AddComponent<Platform::MeshRenderer>());
      auto& steps = guard.AddComponent<Game::Enemy::FootstepsController>();
      steps.left_foot = steps.right_foot = Platform::Ref<Game::Enemy::Footstep>(print->GetComponent<Game::Enemy::Footstep>());
      steps.distanceFromCenter = 0.12f;
      guards.push_back(&guard);
    }
    runner.StepFrames(60);
  }

  // Walks every guard round the ring by a few centimetres, then runs a frame.
  void Frame(bool walk) {
    if (walk) {
      for (Platform::SceneObject* guard : guards) {
        Platform::Transform& at = guard->transform();
        at.SetEulerAngles({0, at.eulerAngles().y + 0.6f, 0});
        at.SetPosition(at.position() + at.forward() * 0.05f);
      }
    }
    runner.Step(1.0f / 60);
  }

  Platform::HeadlessRunner runner;
  PlayerRadar* radar = nullptr;
  std::vector<Platform::SceneObject*> guards;
};

void Measure(benchmark::State& state, RevealLevel& level, bool walk) {
  int64_t allocations = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    level.Frame(walk);
    allocations += Platform::Bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RadarFrame_TwelveGuardsInSight(benchmark::State& state) {
  RevealLevel level(2.5f);
  if (level.radar->enemies.size() != kGuards) std::abort();
  Measure(state, level, false);
}

void BM_RadarFrame_RadarOff(benchmark::State& state) {
  RevealLevel level(2.5f);
  level.radar->SetEnabled(false);
  Measure(state, level, false);
}

void BM_HiddenWalkersFrame(benchmark::State& state) {
  RevealLevel level(12);
  // Long enough for each walker's prints to fade and be used again.
  for (int i = 0; i < 180; ++i) level.Frame(true);
  Measure(state, level, true);
}

BENCHMARK(BM_RadarFrame_TwelveGuardsInSight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarFrame_RadarOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiddenWalkersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
