#include "ui/HealthBarPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/LevelView.h"

namespace Game::UI {
namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
// Where the thumb lands, and a full stick straight up the screen.
const Vector2 kThumb{540, 700};
const Vector2 kStickUp{540, 800};

// The real game scene with its first level, at the main menu of the second stage (no bonus choice
// on the way).
class HealthBarPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(data.root(), clock);
      store.SetString(GameModel::kStoreKey, R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,)"
                                            R"("TotalLevels":10,"Cash":0,"Progress":1})");
      store.Save();
    }
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    ASSERT_TRUE(StepUntil([&] { return Playing() && !Find("Transition").activeSelf(); }, 10));
  }

  Injection::Context& Context() { return *game->start()->Context(); }
  bool Playing() { return dynamic_cast<States::GamePlayState*>(Context().Get<States::GameStateManager>().Current()); }
  Player::PlayerView& PlayerView() { return Context().Get<GameManager>().Player()->View(); }
  Platform::SceneObject& Find(const std::string& path) { return *GameHud::instance->sceneObject().scene().Find(path); }
  Platform::SceneObject& Bar() { return Find("HUD/Game Menu/Player Health"); }
  float Fill() { return Find("HUD/Game Menu/Player Health/Fill").GetComponent<Platform::Image>()->fillAmount(); }
  // Where the bar should float: over the player's head, on the screen.
  Vector2 OverHead() {
    const Platform::Vector3 at = Platform::Camera::main()->WorldToScreenPoint(
        PlayerView().transform().position() + HealthBarPlayer::instance->offset);
    return {at.x, at.y};
  }
  // Within a hundredth of a pixel: the canvas's scale stands between the bar and the screen.
  bool OverTheHead() {
    const Platform::Vector3 bar = Bar().transform().position();
    const Vector2 head = OverHead();
    return std::fabs(bar.x - head.x) < 0.01f && std::fabs(bar.y - head.y) < 0.01f;
  }
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(HealthBarPlayerTest, ShownFullWhenPlayStartsItFloatsOverThePlayerAndGoesWhenTheLevelEnds) {
  EXPECT_FALSE(Bar().activeInHierarchy());
  game->Tap(kStart);
  ASSERT_TRUE(Bar().activeInHierarchy());
  ASSERT_EQ(HealthBarPlayer::instance.Get(), Bar().GetComponent<HealthBarPlayer>());
  EXPECT_EQ(Fill(), 1);
  EXPECT_TRUE(OverTheHead());
  const Platform::Vector3 feet = Platform::Camera::main()->WorldToScreenPoint(PlayerView().transform().position());
  EXPECT_GT(OverHead().y, feet.y + 50);
  EXPECT_GT(OverHead().y, 0);
  EXPECT_LT(OverHead().y, 1920);

  // Walking round the walls to the lift: the bar keeps over his head, whatever the camera rig does.
  const LiftView& lift = *LevelView::instance->Lift;
  const auto route = TestSupport::Route(game->engine(), lift.sceneObject().scene(), PlayerView().Position(),
                                        lift.Position());
  ASSERT_TRUE(TestSupport::Steer(
      *game->runner, kThumb, kStickUp.y - kThumb.y, [&] { return PlayerView().Position(); }, route,
      [&] {
        EXPECT_TRUE(OverTheHead());
        return Vector2::Distance(PlayerView().Position(), lift.Position()) <= lift.Radius;
      },
      30));
  game->runner->SetPointer(false, kStickUp);
  // Within a second the level is over and the bar is hidden.
  ASSERT_TRUE(StepUntil([&] { return !Bar().activeSelf(); }, 1.01f));
}

TEST_F(HealthBarPlayerTest, FillsToTheShareOfHealthLeftClampedOnceTheBonusChoiceIsInTheScene) {
  game->Tap(kStart);
  if (!BonusCore::instance) GameHud::instance->sceneObject().AddComponent<BonusCore>();
  GameModel& model = *GameHud::instance->player;
  struct Case {
    int health;
    int maxHealth;
    float fill;
  };
  for (Case c : {Case{2, 3, 2.0f / 3}, Case{-1, 3, 0}, Case{5, 3, 1}, Case{0, 3, 0}, Case{2, 0, 0}}) {
    model.Health = c.health;
    model.MaxHealth = c.maxHealth;
    HealthBarPlayer::instance->Health();
    EXPECT_FLOAT_EQ(Fill(), c.fill) << c.health << " of " << c.maxHealth;
  }
  // Without the bonus choice in the scene a refresh leaves the bar as it is.
  Platform::Destroy(*BonusCore::instance);
  game->runner->Step();
  ASSERT_FALSE(BonusCore::instance);
  model.Health = 3;
  model.MaxHealth = 3;
  HealthBarPlayer::instance->Health();
  EXPECT_EQ(Fill(), 0);
}

}  // namespace
}  // namespace Game::UI
