/*
 * Checks how the in-game HUD follows events of a running level: the camera's target, the cash
 * counter with its pulse and hint, and the close handler that ends a level. SetUp waits for the
 * play state, taps start and leaves the game at the in-game menu. Tests then raise CashCollected
 * on the game manager or switch the game state, step game time and read the scene objects. The
 * expected scales and times rest on the game's tuning values, so a change there means changing the
 * numbers here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "effects/CameraFollower.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "flow/states/GameUnloadState.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/states/PlayerLiveState.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"

namespace Game::UI {
namespace {

const Platform::Vector2 kStart{540, 460};

// The real game scene with its first level being played at the in-game menu. Collected cash is
// announced by the game manager as a piece reaching the player would.
class HudMediatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Open();
    game.runner->Step();
    game.SkipBonusChoices();
    ASSERT_TRUE(StepUntil([&] { return Playing() && !Find("Transition").activeSelf(); }, 10));
    game.Tap(kStart);
    ASSERT_TRUE(GameHud::instance->gameMenu->activeSelf());
  }

  Injection::Context& Context() { return *game.start()->Context(); }
  // The play state is already current at the main menu, before start is tapped; the cast gives
  // null, and so false, in any other state.
  bool Playing() { return dynamic_cast<States::GamePlayState*>(Context().Get<States::GameStateManager>().Current()); }
  GameManager& Manager() { return Context().Get<GameManager>(); }
  Platform::SceneObject& Find(const std::string& path) { return *GameHud::instance->sceneObject().scene().Find(path); }
  std::string Label(const std::string& path) { return Find(path).GetComponent<Platform::Text>()->text(); }
  float CashScale() { return Find("HUD/Game Menu/Cash/Icon").transform().localScale().x; }
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game.StepUntil(done, seconds); }
  void StepGameSeconds(float seconds) { game.StepGameSeconds(seconds); }

  TestSupport::TempAssets data;
  TestSupport::GameRun game{data.root()};
};

TEST_F(HudMediatorsTest, TheCameraFollowsThePlayerOfTheLevel) {
  ASSERT_TRUE(Camera::CameraFollower::instance);
  // Compares addresses: the camera must follow this level's own player object, not merely some
  // player.
  EXPECT_EQ(Camera::CameraFollower::instance->player.Get(), &Manager().Player()->View().sceneObject());
}

TEST_F(HudMediatorsTest, TwoPiecesCountTwiceRestartThePulseAndShowOneHintThatFadesAfterTheSecond) {
  Platform::SceneObject& hint = Find("HUD/Game Menu/Cash Hint");
  EXPECT_FALSE(hint.activeSelf());
  Manager().CashCollected.Invoke();
  StepGameSeconds(0.2f);
  EXPECT_GT(CashScale(), 1.2f) << "pulsing";
  Manager().CashCollected.Invoke();
  // Read with no step in between, so the icon has to be back at exactly 1 as soon as the event is
  // raised.
  EXPECT_EQ(CashScale(), 1) << "the second piece restarts the pulse";
  EXPECT_EQ(Label("HUD/Game Menu/Cash/Count"), "2");
  EXPECT_EQ(Context().Get<GameModel>().Cash, 2);
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_EQ(Label("HUD/Game Menu/Cash Hint/Text"), "+2");

  // CashHudScaleDuration 0.3 and strength 0.4 in the game's tuning: the peak is at 0.15 seconds.
  StepGameSeconds(0.15f);
  EXPECT_NEAR(CashScale(), 1.4f, 0.02f);
  // 0.15 + 0.2 is 0.35 seconds since the second piece, just past the pulse's 0.3.
  StepGameSeconds(0.2f);
  EXPECT_NEAR(CashScale(), 1, 1e-6f) << "back to its size once the pulse is over";

  // CashHintShowDuration 3: almost opaque for most of it, then gone and counting from 0 again.
  Platform::CanvasGroup& group = *hint.GetComponent<Platform::CanvasGroup>();
  EXPECT_GT(group.alpha(), 0.9f);
  // About 0.35 seconds of the hint's 3 have gone by, so another 3 are enough to see it hide.
  ASSERT_TRUE(StepUntil([&] { return !hint.activeSelf(); }, 3));
  EXPECT_EQ(group.alpha(), 0);
  Manager().CashCollected.Invoke();
  // The counter keeps the total, but the hint counts only the pieces since it last appeared, so
  // the third piece reads "+1".
  EXPECT_EQ(Label("HUD/Game Menu/Cash Hint/Text"), "+1");
}

TEST_F(HudMediatorsTest, APieceJustBeforeTheLevelEndsLeavesTheIconsAtTheirSizeAndNoPulseRunning) {
  Manager().CashCollected.Invoke();
  StepGameSeconds(0.1f);
  ASSERT_GT(CashScale(), 1);
  // At 0.1 of 0.3 seconds the pulse is still running, so leaving the play state has to stop it and
  // restore the scale itself.
  Context().Get<States::GameStateManager>().SwitchToState(std::make_shared<States::GameUnloadState>());
  EXPECT_EQ(CashScale(), 1);
  EXPECT_FALSE(Find("HUD/Game Menu/Cash Hint").activeSelf());
  // A pulse left running would change the scale again within these frames.
  game.runner->StepFrames(3);
  EXPECT_EQ(CashScale(), 1);
}

TEST_F(HudMediatorsTest, OverSeveralLevelsOnlyTheCurrentLevelsCloseHandlerIsAttached) {
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    auto& manager = Context().Get<States::GameStateManager>();
    // A handler left behind by an earlier level would make this 2 on the second pass, and one
    // close would then be handled twice.
    EXPECT_EQ(GameHud::instance->OnCloseButton.Count(), 1);
    // A level cannot be won during the player's opening strike: the main menu comes first.
    ASSERT_TRUE(StepUntil(
        [&] { return dynamic_cast<Player::States::PlayerLiveState*>(Manager().Player()->stateManager().Current()); }, 10));
    GameHud::instance->Win(false);
    // Win must have switched the state by the time it returns; no frame is stepped before this
    // check.
    auto* unload = dynamic_cast<States::GameUnloadState*>(manager.Current());
    ASSERT_NE(unload, nullptr);
    // The next level loads by itself after the unload, and the loop goes on without tapping start
    // again.
    ASSERT_TRUE(StepUntil([&] { return Playing(); }, 5));
  }
}

}  // namespace
}  // namespace Game::UI
