#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameInstaller.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/ui/RectTransform.h"
#include "support/Stepping.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace TestSupport {

// The game's engine services with the local social SDK, unless the test brings its own.
inline void AddGameServices(Platform::Engine& engine, bool localSdk = true) {
  Game::AddGameServices(engine);
  if (localSdk) engine.AddSubsystem<Platform::LocalSocialSdk>(engine);
}

// The game as the app runs it, headless on a simulated clock at 60 frames a second, with a user
// data folder of its own that outlives the run (so a test can start the game again on it); `seed`
// varies the game's random draws.
class GameRun {
 public:
  explicit GameRun(const std::string& dataDir, const std::string& assetsRoot = "assets", uint64_t seed = 1) {
    Platform::Screen::SetSize(1080, 1920);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assetsRoot;
    options.seed = seed;
    options.dataDir = dataDir;
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    AddGameServices(runner->engine());
    Game::RegisterGameComponents(runner->engine().registry());
    EXPECT_TRUE(runner->engine().LoadBuildList());
  }

  // Loads the scene of that build index first, as the app does with the game scene (or a level
  // opened on its own).
  void Open(int buildIndex = 0) { Platform::SceneManager::LoadScene(buildIndex, Platform::LoadSceneMode::Single); }

  // Stores the progress record (its JSON text) that a game run on `dataDir` starts from.
  static void StoreRecord(const std::string& dataDir, const std::string& record) {
    Platform::FixedWallClock clock(0);
    Platform::PreferencesStore store(dataDir, clock);
    store.SetString(Game::GameModel::kStoreKey, record);
    store.Save();
  }

  Platform::Engine& engine() { return runner->engine(); }
  Game::GameStartBehaviour* start() { return Platform::FindFirst<Game::GameStartBehaviour>(); }
  Injection::Context& context() { return *start()->Context(); }
  // Whether the game's current state is a T.
  template <class T>
  bool InState() {
    return dynamic_cast<T*>(context().Get<Game::States::GameStateManager>().Current()) != nullptr;
  }

  // StepUntil and StepGameSeconds (support/Stepping.h) on this run.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    return TestSupport::StepUntil(*runner, done, seconds);
  }
  void StepGameSeconds(float seconds) { TestSupport::StepGameSeconds(*runner, seconds); }

  // Clicks at a screen point: pressed for one frame, released the next.
  void Tap(Platform::Vector2 at) {
    runner->SetPointer(true, at);
    runner->Step();
    runner->SetPointer(false, at);
    runner->Step();
  }

  // The cards of the bonus choice on show, first card first.
  std::vector<Platform::SceneObject*> BonusCards() {
    std::vector<Platform::SceneObject*> cards;
    if (BonusCore::instance && BonusCore::instance->chooseFilled)
      for (Platform::Transform* child : BonusCore::instance->chooseFilled->children())
        if (!child->sceneObject().destroying()) cards.push_back(&child->sceneObject());
    return cards;
  }
  // The centre of a card on the screen, where a thumb takes it.
  Platform::Vector2 CardCentre(Platform::SceneObject& card) {
    const Platform::Rect area = card.GetComponent<Platform::RectTransform>()->ScreenRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  }
  // Taps the first card of the bonus choice on show.
  void TakeFirstBonusCard() {
    std::vector<Platform::SceneObject*> cards = BonusCards();
    ASSERT_FALSE(cards.empty()) << "no bonus choice is shown";
    Tap(CardCentre(*cards.front()));
  }
  // Gives the stages of a contract their bonus choice in advance, for runs about other things;
  // call it once the game scene is there (one frame after Open) and before the level has loaded.
  void SkipBonusChoices() {
    ASSERT_TRUE(BonusCore::instance) << "the game scene has not loaded yet";
    BonusCore::instance->bonusWasOnLevels = {1, 4, 7, 10};
  }

  // The record a level opened on its own starts from: that level of the first contract, past its
  // first stage, with `health` (forty lets being seen show as lost health rather than end the run).
  static std::string StageRecord(int level, int health) {
    const std::string h = std::to_string(health);
    return R"({"MaxHealth":)" + h + R"(,"Health":)" + h + R"(,"World":0,"LevelProgress":1,"Level":)" +
           std::to_string(level) + R"(,"TotalLevels":10,"Cash":0})";
  }

  // From the game's start to its level being played, as a player gets there: the bonus choices
  // had in advance, the opening fade gone, the start control tapped at `start`. False, with the
  // failure reported, when the level never came.
  bool PlayStage(Platform::Vector2 start) {
    Open();
    runner->Step();
    SkipBonusChoices();
    const bool playing =
        StepUntil([&] { return InState<Game::States::GamePlayState>() && Game::LevelView::instance; }, 10);
    EXPECT_TRUE(playing) << "the level was never played";
    if (!playing) return false;
    const bool shown = StepUntil(
        [&] { return !Game::UI::GameHud::instance->sceneObject().scene().Find("Transition")->activeInHierarchy(); }, 10);
    EXPECT_TRUE(shown) << "the opening fade never lifted";
    if (!shown) return false;
    Tap(start);
    return true;
  }

  std::unique_ptr<Platform::HeadlessRunner> runner;
};

}  // namespace TestSupport
