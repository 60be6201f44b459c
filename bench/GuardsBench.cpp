// The real game scene and first level headless, with extra patrolling guards of the real prefab in
// the far half of the level (12 m by 9.5 m), out of the player's way: the cost of a frame with 0, 1,
// 10 and 100 of them (100 crowd 0.9 guards to the square metre, where Detour's obstacle avoidance
// is half of the frame), and with 6 spread at a level's density of a guard to 20 square metres
// (their vision cones with the quick box test and the line casts, navigation, the per-frame logic
// and the live state's sight test on POST_TICK), and its allocations, which must be none.
// Their footprints are switched off: prints are objects made and destroyed, measured in RevealBench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "GameBenchRun.h"
#include "enemy/EnemyView.h"
#include "enemy/FootstepsController.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/AssetStore.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "ui/BonusCore.h"
#include "units/GameManager.h"
#include "units/LevelView.h"

namespace {

class GuardsLevel : public Platform::Bench::GameBenchRun {
 public:
  explicit GuardsLevel(int guards) : GameBenchRun("guards-bench") {
    Platform::Engine& engine = runner->engine();
    runner->Step();
    if (!BonusCore::instance) std::abort();
    BonusCore::instance->bonusWasOnLevels = {1, 4, 7, 10};
    Injection::Context& context = Context();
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
};

void BM_GuardsFrame(benchmark::State& state) {
  GuardsLevel level(static_cast<int>(state.range(0)));
  Platform::Bench::MeasureFrames(state, level);
}

// The cost a level really pays per guard: (this frame - the frame with none) / 6.
void BM_GuardsSpreadFrame(benchmark::State& state) {
  constexpr float kFarHalfSquareMetres = 12 * 9.5f;
  GuardsLevel level(static_cast<int>(kFarHalfSquareMetres / 20));
  Platform::Bench::MeasureFrames(state, level);
}

BENCHMARK(BM_GuardsFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuardsSpreadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
