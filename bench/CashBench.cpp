// The first level of the real game scene being played headless: the cost and the allocations of
// frames with a kill's cash pieces gliding and bullets flying, and of frames in which a kill's
// burst is scattered, flies to the player and is collected once a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "flow/GameInstaller.h"
#include "flow/GameModel.h"
#include "flow/GameStartBehaviour.h"
#include "flow/config/GameConfig.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"

namespace {

using Game::Config::GameParam;

class PlayingBench {
 public:
  PlayingBench() {
    Platform::Screen::SetSize(1080, 1920);
    _data = std::filesystem::temp_directory_path() / "qc-cash-bench";
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    {
      // The second stage, where no bonus choice stands between the menu and play.
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(_data.string(), clock);
      store.SetString(Game::GameModel::kStoreKey, R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,)"
                                                  R"("Level":1,"TotalLevels":10,"Cash":0,"Progress":1})");
      store.Save();
    }
    runner = std::make_unique<Platform::HeadlessRunner>(
        Platform::HeadlessRunner::Options{"assets", 1, 1.0f / 60, _data.string()});
    Platform::Engine& engine = runner->engine();
    Game::AddGameServices(engine);
    engine.AddSubsystem<Platform::LocalSocialSdk>(engine);
    Game::RegisterGameComponents(engine.registry());
    if (!engine.LoadBuildList()) std::abort();
    Platform::SceneManager::LoadScene(0);
    runner->StepSeconds(3.0f);
    // The main menu's start control.
    runner->SetPointer(true, {540, 460});
    runner->Step();
    runner->SetPointer(false, {540, 460});
    // Past the opening strike's slow motion.
    runner->StepSeconds(8.0f);
    if (!Game::UI::GameHud::instance || !Game::UI::GameHud::instance->gameMenu->activeSelf()) std::abort();
    if (!Manager().Player() || Platform::Time::timeScale() != 1) std::abort();
  }
  ~PlayingBench() {
    runner.reset();
    std::filesystem::remove_all(_data);
  }

  Injection::Context& Context() { return *Platform::FindFirst<Game::GameStartBehaviour>()->Context(); }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::Config::GameConfig& Config() { return Context().Get<Game::Config::GameConfig>(); }

  // A kill's burst a few units ahead of the player.
  void Scatter(int count) {
    const Platform::Vector2 at = Manager().Player()->Position() + Platform::Vector2{0, 4};
    for (int i = 0; i < count; ++i) Manager().CreateCash(at, 6.2831853f * static_cast<float>(i) / static_cast<float>(count));
  }

  std::unique_ptr<Platform::HeadlessRunner> runner;

 private:
  std::filesystem::path _data;
};

template <class BeforeFrame>
void Measure(benchmark::State& state, PlayingBench& game, BeforeFrame beforeFrame) {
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

// state.range(0) pieces kept gliding and eight bullets on flights far longer than the run.
void BM_PiecesAndBulletsInFlightFrame(benchmark::State& state) {
  PlayingBench game;
  game.Config().ParamsMap[GameParam::ScatterCashFlyTime] = 1e6f;
  game.Scatter(static_cast<int>(state.range(0)));
  for (int i = 0; i < 8; ++i) game.Manager().CreateBullet({-6, 1.2f, -8.0f + static_cast<float>(i)}, {1e6f, 0});
  game.runner->StepFrames(30);
  Measure(state, game, [](int64_t) {});
}

// Nine pieces each second: burst, rest, hold, flight and collection, the views taken from and
// given back to the pool. The allocations are those of the pieces' controllers and states.
void BM_AKillsBurstEverySecondFrame(benchmark::State& state) {
  PlayingBench game;
  Measure(state, game, [&](int64_t frame) {
    if (frame % 60 == 0) game.Scatter(9);
  });
}

BENCHMARK(BM_PiecesAndBulletsInFlightFrame)->Arg(0)->Arg(9)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AKillsBurstEverySecondFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
