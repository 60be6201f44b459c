#pragma once

// The real game as the app runs it, headless on the simulated clock at 60 frames a second with a
// data folder of its own: where the benchmarks of whole game frames start. Its frame is the app's
// frame: the UI and the render system (on the null backend) included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "AllocationCounter.h"
#include "flow/GameInstaller.h"
#include "flow/GameStartBehaviour.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "units/GameModel.h"

namespace Platform::Bench {

class GameBenchRun {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60;
  // The second stage of a new contract: no bonus choice stands between the main menu and play.
  static constexpr const char* kSecondStage =
      R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,"TotalLevels":10,"Cash":0,"Progress":1})";

  // Loads the game scene; `record` is the stored progress record to start from (empty: a new game).
  explicit GameBenchRun(const std::string& name, const std::string& record = {}) {
    Screen::SetSize(1080, 1920);
    // One folder per process: two runs of the same benchmark at once must not clear each other's.
    _data = std::filesystem::temp_directory_path() / ("qc-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    if (!record.empty()) {
      FixedWallClock clock(0);
      PreferencesStore store(_data.string(), clock);
      store.SetString(Game::GameModel::kStoreKey, record);
      store.Save();
    }
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{"assets", 1, kFrameSeconds, _data.string()});
    Engine& engine = runner->engine();
    Game::AddGameServices(engine);
    engine.AddSubsystem<LocalSocialSdk>(engine);
    engine.AddSubsystem<RenderSystem>(engine, std::make_unique<NullBackend>());
    Game::RegisterGameComponents(engine.registry());
    // A scene that fails to load would leave an empty frame to time: stop instead.
    if (!engine.LoadBuildList()) std::abort();
    SceneManager::LoadScene(0);
  }
  ~GameBenchRun() {
    runner.reset();
    std::filesystem::remove_all(_data);
  }
  GameBenchRun(const GameBenchRun&) = delete;
  GameBenchRun& operator=(const GameBenchRun&) = delete;

  Engine& engine() const { return runner->engine(); }
  Injection::Context& Context() const { return *FindFirst<Game::GameStartBehaviour>()->Context(); }

  // A tap on the main menu's start control, as a finger makes it.
  void PressStart() {
    runner->SetPointer(true, {540, 460});
    runner->Step();
    runner->SetPointer(false, {540, 460});
  }

  std::unique_ptr<HeadlessRunner> runner;

 private:
  std::filesystem::path _data;
};

// Times one frame per iteration after `beforeFrame(frame)`, counting only the frame's allocations.
template <class BeforeFrame>
void MeasureFrames(benchmark::State& state, GameBenchRun& game, BeforeFrame beforeFrame) {
  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    beforeFrame(frames);
    const int64_t before = AllocationCount();
    game.runner->Step(GameBenchRun::kFrameSeconds);
    allocations += AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

inline void MeasureFrames(benchmark::State& state, GameBenchRun& game) {
  MeasureFrames(state, game, [](int64_t) {});
}

}  // namespace Platform::Bench
