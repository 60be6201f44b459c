// The real game scene and first level headless: the cost and the allocations of a steady frame at
// the bonus choice a new game opens on, at the main menu, and of frames while the scene transition
// animates (all must allocate nothing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "GameBenchRun.h"
#include "flow/transition/GameTransitionMediator.h"
#include "platform/scene/SceneManager.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"

namespace {

// The game scene and its first level, past their start-up, which is not a steady frame: the
// effects' warm-up copies go three seconds after the level starts, and the guards' footprints are
// first made as they walk.
class GameBench : public Platform::Bench::GameBenchRun {
 public:
  GameBench() : GameBenchRun("game-flow-bench") {
    runner->StepSeconds(kSettleSeconds);
    if (!Platform::SceneManager::GetSceneByBuildIndex(0) || !Platform::SceneManager::GetSceneByBuildIndex(1)) std::abort();
  }
  // Takes the first card of the bonus choice, which gives back the main menu.
  void TakeFirstBonusCard() {
    if (!BonusCore::instance || BonusCore::instance->chooseFilled->children().empty()) std::abort();
    BonusCore::instance->chooseFilled->children().front()->sceneObject().GetComponent<BonusItem>()->SetBonus();
    // Until the spark of the taken card is gone.
    runner->StepSeconds(kSettleSeconds);
  }
  Game::UI::GameTransitionMediator& Transition() { return Context().Get<Game::UI::GameTransitionMediator>(); }

 private:
  static constexpr float kSettleSeconds = 8.0f;
};

using Platform::Bench::MeasureFrames;

void BM_BonusChoiceFrame(benchmark::State& state) {
  GameBench game;
  MeasureFrames(state, game);
}

void BM_MainMenuFrame(benchmark::State& state) {
  GameBench game;
  game.TakeFirstBonusCard();
  MeasureFrames(state, game);
}

// An opening restarted every 40 frames, so every measured frame animates the picture.
void BM_TransitionFrame(benchmark::State& state) {
  GameBench game;
  Game::UI::GameTransitionMediator& transition = game.Transition();
  transition.ShowScene();
  game.runner->StepFrames(2);
  MeasureFrames(state, game, [&](int64_t frame) {
    if (frame % 40 == 39) transition.ShowScene();
  });
}

BENCHMARK(BM_BonusChoiceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
