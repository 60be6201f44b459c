#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "core/injection/Context.h"
#include "effects/FreezeFixes.h"
#include "enemy/bullet/BulletController.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/config/GameConfig.h"

namespace CashTesting {

// The first level played from the main menu on the real game scene, headless at 60 frames a
// second, with the game scene's own cash and bullet pools.
class PlayedLevel : public ::testing::Test {
 protected:
  static constexpr Platform::Vector2 kStart{540, 460};
  static constexpr Platform::Vector2 kRetry{540, 830};

  void SetUp() override {
    // The second stage of the first contract, which offers no bonus choice before it.
    TestSupport::GameRun::StoreRecord(
        data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,"TotalLevels":10,"Cash":0,"Progress":1})");
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    ASSERT_TRUE(StepUntil([&] { return Playing() && !Game::UI::GameHud::instance->sceneObject().scene().Find("Transition")->activeSelf(); }, 10));
    game->Tap(kStart);
    ASSERT_TRUE(Game::UI::GameHud::instance->gameMenu->activeSelf());
    // The game scene's warm-up copies of the effects live for its first seconds; the tests count
    // effects once they are gone.
    ASSERT_TRUE(StepUntil([] { return Platform::Time::time() > Misc::FreezeFixes::kRagdollSeconds + 0.1f; }, 10));
  }

  bool Playing() {
    auto& states = Context().Get<Game::States::GameStateManager>();
    return dynamic_cast<Game::States::GamePlayState*>(states.Current()) != nullptr;
  }

  Injection::Context& Context() { return *game->start()->Context(); }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::Config::GameConfig& Config() { return Context().Get<Game::Config::GameConfig>(); }
  Game::GameView& View() { return Context().Get<Game::GameView>(); }
  Game::UI::Pool::ComponentPoolFactory& CashPool() { return *View().CashPool; }
  Game::UI::Pool::ComponentPoolFactory& BulletPool() { return *View().BulletPool; }
  Game::Player::PlayerController& Player() { return *Manager().Player(); }

  // The newest piece or bullet in the registry.
  Game::Cash::CashController& LastCash() { return *Manager().Cashes().back(); }
  Game::Bullet::BulletController& LastBullet() { return *Manager().Bullets().back(); }

  template <class State>
  static bool In(const Game::Cash::CashController& cash) {
    return dynamic_cast<State*>(cash.stateManager().Current()) != nullptr;
  }

  // Steps frames until `done` holds; false after `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }
  void Step() { game->runner->Step(); }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

}  // namespace CashTesting
