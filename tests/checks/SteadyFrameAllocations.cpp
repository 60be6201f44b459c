// CI check: a steady frame of the first level, as the app runs it (the game, the UI and the
// render system on the null backend), makes no heap allocation. Counts every operator new of the
// process over 600 frames of play past the level's start-up and fails, naming the count, when
// there is one. Not a timed test: only allocations are counted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "flow/GameInstaller.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "ui/GameHud.h"
#include "units/GameModel.h"

int main() {
  using namespace Platform;
  Screen::SetSize(1080, 1920);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "qc-steady-frame-check";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    // The contract's second stage: no bonus choice stands between the main menu and play.
    FixedWallClock clock(0);
    PreferencesStore store(data.string(), clock);
    store.SetString(Game::GameModel::kStoreKey,
                    R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,"TotalLevels":10,"Cash":0,"Progress":1})");
    store.Save();
  }
  constexpr float kFrame = 1.0f / 60;
  int failures = 0;
  {
    HeadlessRunner runner(HeadlessRunner::Options{"assets", 1, kFrame, data.string()});
    Engine& engine = runner.engine();
    Game::AddGameServices(engine);
    engine.AddSubsystem<LocalSocialSdk>(engine);
    engine.AddSubsystem<RenderSystem>(engine, std::make_unique<NullBackend>());
    Game::RegisterGameComponents(engine.registry());
    if (!engine.LoadBuildList()) return 2;
    SceneManager::LoadScene(0);
    runner.StepSeconds(3.0f);
    // The main menu's start control, tapped.
    runner.SetPointer(true, {540, 460});
    runner.Step();
    runner.SetPointer(false, {540, 460});
    runner.StepSeconds(30.0f);
    if (!SceneManager::GetSceneByBuildIndex(1) || !Game::UI::GameHud::instance ||
        !Game::UI::GameHud::instance->gameMenu->activeSelf()) {
      std::fprintf(stderr, "SteadyFrameAllocations: the first level is not being played\n");
      return 2;
    }
    const int64_t before = Platform::Bench::AllocationCount();
    runner.StepFrames(600);
    const int64_t made = Platform::Bench::AllocationCount() - before;
    if (made != 0) {
      std::fprintf(stderr, "SteadyFrameAllocations: 600 steady frames of the first level made %lld heap allocations\n",
                   static_cast<long long>(made));
      failures = 1;
    } else {
      // The start-up's count shows the counter at work.
      std::printf("SteadyFrameAllocations: 600 steady frames of the first level, no heap allocation (%lld before them)\n",
                  static_cast<long long>(before));
    }
  }
  std::filesystem::remove_all(data);
  return failures;
}
