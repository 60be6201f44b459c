// The first level of the real game scene being played headless by a player with the plant bonus:
// the cost and the allocations of steady frames while he stands as a plant and while he moves
// every frame (the disguise watching his position, the health bar following him), and of frames in
// which he changes into a plant and back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "flow/GameInstaller.h"
#include "flow/GameModel.h"
#include "flow/GameStartBehaviour.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "player/PlayerVisualizer.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"
#include "ui/HealthBarPlayer.h"

namespace {

class PlayingBench {
 public:
  PlayingBench() {
    Platform::Screen::SetSize(1080, 1920);
    _data = std::filesystem::temp_directory_path() / "qc-player-feedback-bench";
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    {
      // The second stage, where no bonus choice stands between the menu and play.
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(_data.string(), clock);
      store.SetString(Game::GameModel::kStoreKey, R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,)"
                                                  R"("Level":1,"TotalLevels":10,"Cash":0,"Progress":1,"Hide":true})");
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
    runner->StepSeconds(3.0f);
    // A level that is not being played would leave frames without the disguise or the bar: stop.
    if (!Game::UI::GameHud::instance || !Game::UI::GameHud::instance->gameMenu->activeSelf()) std::abort();
    if (!Game::UI::HealthBarPlayer::instance || !Game::Player::PlayerVisualizer::instance) std::abort();
    if (!View().isPlant()) std::abort();
  }
  ~PlayingBench() {
    runner.reset();
    std::filesystem::remove_all(_data);
  }
  Game::Player::PlayerView& View() { return *Game::Player::PlayerVisualizer::instance->playerView; }
  // Moves the player along X by `dx`, as anything that moves him would.
  void Nudge(float dx) {
    Platform::Transform& at = View().transform();
    Platform::Vector3 position = at.position();
    position.x += dx;
    at.SetPosition(position);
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

void BM_StandingAsAPlantFrame(benchmark::State& state) {
  PlayingBench game;
  Measure(state, game, [](int64_t) {});
}

// Back and forth by a hundredth of a unit each frame: a human whose disguise never engages.
void BM_MovingEveryFrame(benchmark::State& state) {
  PlayingBench game;
  game.Nudge(0.01f);
  game.runner->StepFrames(30);
  Measure(state, game, [&](int64_t frame) { game.Nudge(frame % 2 == 0 ? 0.01f : -0.01f); });
}

// A step every 60 frames: the plant shrinks away, and half a second later it grows back.
void BM_ChangingEverySecond(benchmark::State& state) {
  PlayingBench game;
  Measure(state, game, [&](int64_t frame) {
    if (frame % 60 == 0) game.Nudge(frame % 120 == 0 ? 0.01f : -0.01f);
  });
}

BENCHMARK(BM_StandingAsAPlantFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangingEverySecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
