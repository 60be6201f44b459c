#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameInstaller.h"
#include "flow/GameStartBehaviour.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "support/TempAssets.h"

namespace TestSupport {

// The game's engine services with the local social SDK, unless the test brings its own.
inline void AddGameServices(Platform::Engine& engine, bool localSdk = true) {
  Game::AddGameServices(engine);
  if (localSdk) engine.AddSubsystem<Platform::LocalSocialSdk>(engine);
}

// The game as the app runs it, headless on a simulated clock at 60 frames a second, with a user
// data folder of its own that outlives the run (so a test can start the game again on it).
class GameRun {
 public:
  explicit GameRun(const std::string& dataDir, const std::string& assetsRoot = "assets") {
    Platform::Screen::SetSize(1080, 1920);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assetsRoot;
    options.dataDir = dataDir;
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    AddGameServices(runner->engine());
    Game::RegisterGameComponents(runner->engine().registry());
    EXPECT_TRUE(runner->engine().LoadBuildList());
  }

  // Loads the scene of that build index first, as the app does with the game scene (or a level
  // opened on its own).
  void Open(int buildIndex = 0) { Platform::SceneManager::LoadScene(buildIndex, Platform::LoadSceneMode::Single); }

  Platform::Engine& engine() { return runner->engine(); }
  Game::GameStartBehaviour* start() { return Platform::FindFirst<Game::GameStartBehaviour>(); }

  // Clicks at a screen point: pressed for one frame, released the next.
  void Tap(Platform::Vector2 at) {
    runner->SetPointer(true, at);
    runner->Step();
    runner->SetPointer(false, at);
    runner->Step();
  }

  std::unique_ptr<Platform::HeadlessRunner> runner;
};

}  // namespace TestSupport
