// CI check: a steady frame of the first level, as the app runs it (the game, the UI and the
// render system on the null backend), makes no heap allocation. Counts every operator new of the
// process over 600 frames of play past the level's start-up and fails, naming the count, when
// there is one. Not a timed test: only allocations are counted.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "flow/GameInstaller.h"
#include "flow/GameModel.h"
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

namespace {
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}
}  // namespace

// Every form of the global operator new counts; every form of delete matches it.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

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
    const long before = gAllocations.load();
    runner.StepFrames(600);
    const long made = gAllocations.load() - before;
    if (made != 0) {
      std::fprintf(stderr, "SteadyFrameAllocations: 600 steady frames of the first level made %ld heap allocations\n",
                   made);
      failures = 1;
    } else {
      // The start-up's count shows the counter at work.
      std::printf("SteadyFrameAllocations: 600 steady frames of the first level, no heap allocation (%ld before them)\n",
                  before);
    }
  }
  std::filesystem::remove_all(data);
  return failures;
}
