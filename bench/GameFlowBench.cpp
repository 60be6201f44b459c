// The real game scene and first level headless: the cost and the allocations of a steady frame at
// the bonus choice a new game opens on, at the main menu, and of frames while the scene transition
// animates (all must allocate nothing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "flow/GameInstaller.h"
#include "flow/GameStartBehaviour.h"
#include "flow/transition/GameTransitionMediator.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"

namespace {

class GameBench {
 public:
  GameBench() {
    Platform::Screen::SetSize(1080, 1920);
    _data = std::filesystem::temp_directory_path() / "qc-game-flow-bench";
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    runner = std::make_unique<Platform::HeadlessRunner>(
        Platform::HeadlessRunner::Options{"assets", 1, 1.0f / 60, _data.string()});
    Platform::Engine& engine = runner->engine();
    Game::AddGameServices(engine);
    engine.AddSubsystem<Platform::LocalSocialSdk>(engine);
    Game::RegisterGameComponents(engine.registry());
    // A scene that fails to load would leave an empty frame to time: stop instead.
    if (!engine.LoadBuildList()) std::abort();
    Platform::SceneManager::LoadScene(0);
    // Past the scene's start-up, which is not a steady frame: the effects' warm-up copies go three
    // seconds after the level starts, and the guards' footprints are first made as they walk.
    runner->StepSeconds(kSettleSeconds);
    if (!Platform::SceneManager::GetSceneByBuildIndex(0) || !Platform::SceneManager::GetSceneByBuildIndex(1)) std::abort();
  }
  ~GameBench() {
    runner.reset();
    std::filesystem::remove_all(_data);
  }
  // Takes the first card of the bonus choice, which gives back the main menu.
  void TakeFirstBonusCard() {
    if (!BonusCore::instance || BonusCore::instance->chooseFilled->children().empty()) std::abort();
    BonusCore::instance->chooseFilled->children().front()->sceneObject().GetComponent<BonusItem>()->SetBonus();
    // Until the spark of the taken card is gone.
    runner->StepSeconds(kSettleSeconds);
  }
  Game::UI::GameTransitionMediator& Transition() {
    return Platform::FindFirst<Game::GameStartBehaviour>()->Context()->Get<Game::UI::GameTransitionMediator>();
  }

  std::unique_ptr<Platform::HeadlessRunner> runner;

 private:
  static constexpr float kSettleSeconds = 8.0f;
  std::filesystem::path _data;
};

template <class BeforeFrame>
void Measure(benchmark::State& state, GameBench& game, BeforeFrame beforeFrame) {
  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    beforeFrame(frames);
    int64_t before = Platform::Bench::AllocationCount();
    game.runner->Step(1.0f / 60.0f);
    allocations += Platform::Bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_BonusChoiceFrame(benchmark::State& state) {
  GameBench game;
  Measure(state, game, [](int64_t) {});
}

void BM_MainMenuFrame(benchmark::State& state) {
  GameBench game;
  game.TakeFirstBonusCard();
  Measure(state, game, [](int64_t) {});
}

// An opening restarted every 40 frames, so every measured frame animates the picture.
void BM_TransitionFrame(benchmark::State& state) {
  GameBench game;
  Game::UI::GameTransitionMediator& transition = game.Transition();
  transition.ShowScene();
  game.runner->StepFrames(2);
  Measure(state, game, [&](int64_t frame) {
    if (frame % 40 == 39) transition.ShowScene();
  });
}

BENCHMARK(BM_BonusChoiceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
