// A steady frame of each shipped level as the app runs it (the game's logic, physics, navigation,
// animation, the UI and the render system on the null backend): the stage started from the main
// menu, the player standing at the start while the guards patrol. Reports the time and the heap
// allocations of a frame, which must be none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GameBenchRun.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "ui/GameHud.h"

namespace {

// The stored record of a contract standing at `level` (its second stage, so no bonus choice).
std::string RecordAt(int level) {
  return R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":)" + std::to_string(level) +
         R"(,"TotalLevels":10,"Cash":0,"Progress":1})";
}

class LevelBench : public Platform::Bench::GameBenchRun {
 public:
  explicit LevelBench(int level) : GameBenchRun("level-frame-bench", RecordAt(level)) {
    runner->StepSeconds(3.0f);
    PressStart();
    // Past the opening strike's slow motion, the effects' warm-up and the guards' first rounds, in
    // which each one's pool of footprints grows to what its walk needs.
    runner->StepSeconds(30.0f);
    if (!Platform::SceneManager::GetSceneByBuildIndex(level)) std::abort();
    if (!Game::UI::GameHud::instance || !Game::UI::GameHud::instance->gameMenu->activeSelf()) std::abort();
  }
};

void BM_LevelFrame(benchmark::State& state) {
  LevelBench game(static_cast<int>(state.range(0)));
  Platform::Bench::MeasureFrames(state, game);
  const auto* render = game.engine().FindSubsystem<Platform::RenderSystem>();
  state.counters["meshes"] = render->stats().meshesDrawn;
  state.counters["quads"] = render->stats().quads + render->stats().uiQuads;
}

// A fixed minute of play rather than as many frames as the timer asks for: the guards' rounds cost
// more in some stretches than others, so a run of its own length would measure different frames.
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
