// The real game scene and first level headless, with extra patrolling guards of the real prefab in
// the far half of the level, out of the player's way: the cost of a frame with 0, 1, 10 and 100 of
// them (their vision cones with the quick box test and the line casts, navigation, the per-frame
// logic and the live state's sight test on POST_TICK), and its allocations, which must be none.
// Their footprints are switched off: prints are objects made and destroyed, measured in RevealBench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "enemy/EnemyView.h"
#include "enemy/FootstepsController.h"
#include "flow/GameInstaller.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/AssetStore.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "ui/BonusCore.h"
#include "units/GameManager.h"
#include "units/LevelView.h"

namespace {

class GuardsLevel {
 public:
  explicit GuardsLevel(int guards) {
    Platform::Screen::SetSize(1080, 1920);
    _data = std::filesystem::temp_directory_path() / "qc-guards-bench";
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    runner = std::make_unique<Platform::HeadlessRunner>(
        Platform::HeadlessRunner::Options{"assets", 1, 1.0f / 60, _data.string()});
    Platform::Engine& engine = runner->engine();
    Game::AddGameServices(engine);
    engine.AddSubsystem<Platform::LocalSocialSdk>(engine);
    Game::RegisterGameComponents(engine.registry());
    if (!engine.LoadBuildList()) std::abort();
    Platform::SceneManager::LoadScene(0);
    runner->Step();
    if (!BonusCore::instance) std::abort();
    BonusCore::instance->bonusWasOnLevels = {1, 4, 7, 10};
    Injection::Context& context = *Platform::FindFirst<Game::GameStartBehaviour>()->Context();
    for (int frame = 0; frame < 600 && !dynamic_cast<Game::States::GamePlayState*>(
                                          context.Get<Game::States::GameStateManager>().Current());
         ++frame)
      runner->Step();
    if (!Game::LevelView::instance) std::abort();

    std::string error;
    Platform::SceneObject* prefab = engine.assets().Prefab("prefabs/guard.json", error);
    if (!prefab) std::abort();
    Platform::Transform& level = Game::LevelView::instance->transform();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-6, 6), z(3, 12.5f), heading(0, 360);
    for (int i = 0; i < guards; ++i) {
      Platform::SceneObject& guard = Platform::Instantiate(*prefab, &level);
      auto* view = guard.GetComponent<Game::Enemy::EnemyView>();
      for (int point = 0; point < 2; ++point) {
        Platform::SceneObject& waypoint = Platform::CreateSceneObject("Waypoint", &level);
        waypoint.transform().SetPosition({x(random), 0, z(random)});
        view->nav.navPoints.emplace_back(&waypoint.transform());
      }
      view->SetStartPosition({x(random), z(random)});
      view->SetStartRotation(heading(random));
      context.Get<Game::GameManager>().CreateEnemy(*view);
    }
    for (auto* steps : Platform::FindAll<Game::Enemy::FootstepsController>()) steps->SetEnabled(false);
    // Long enough for every guard to be on its round, every cone drawn, and the prints made before
    // they were switched off gone.
    runner->StepSeconds(8);
  }
  ~GuardsLevel() {
    runner.reset();
    std::filesystem::remove_all(_data);
  }

  std::unique_ptr<Platform::HeadlessRunner> runner;

 private:
  std::filesystem::path _data;
};

void BM_GuardsFrame(benchmark::State& state) {
  GuardsLevel level(static_cast<int>(state.range(0)));
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = Platform::Bench::AllocationCount();
    level.runner->Step(1.0f / 60);
    allocations += Platform::Bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_GuardsFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
