#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/animation/Animator.h"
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
#include "units/LiftView.h"

namespace {

using Platform::Vector2;

// The main menu's start control; where the thumb lands, and how far a full stick reaches (the
// joystick's maxRadius).
const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kReach = 100;
// The player's collider.
constexpr float kRadius = 0.35f;

// The first level on the real game scene, played from the main menu with the scripted pointer on
// the simulated clock.
class PlayerLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    // The first stage's bonus choice is had already; it has scenarios of its own.
    if (BonusCore::instance) BonusCore::instance->bonusWasOnLevels = {1, 4, 7, 10};
    Platform::SceneObject* transition = Game::UI::GameHud::instance->sceneObject().scene().Find("Transition");
    ASSERT_NE(transition, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Playing() && !transition->activeInHierarchy(); }, 10));
    ASSERT_TRUE(Game::UI::GameHud::instance->mainMenu->activeSelf());
    game->Tap(kStart);
    ASSERT_TRUE(Game::UI::GameHud::instance->gameMenu->activeSelf());
  }

  bool Playing() {
    auto* start = game->start();
    return start && start->Context() &&
           dynamic_cast<Game::States::GamePlayState*>(
               start->Context()->Get<Game::States::GameStateManager>().Current()) != nullptr;
  }
  Game::Player::PlayerView& Player() {
    return game->start()->Context()->Get<Game::GameManager>().Player()->View();
  }
  Platform::Vector3 At() { return Player().transform().position(); }
  const Game::LiftView& Lift() { return *Game::LevelView::instance->Lift; }
  bool DoorsClosing() {
    return Lift().GetComponent<Platform::Animator>()->GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb");
  }

  // Holds a full stick toward a floor direction (x right, y up the screen) for `seconds` of game
  // time, or until `done` holds; `done` sees every frame.
  bool Hold(Vector2 direction, float seconds, const std::function<bool()>& done) {
    const float until = Platform::Time::time() + seconds;
    const Vector2 far = Player().Position() + direction.Normalized() * 100;
    bool held = false;
    TestSupport::Steer(*game->runner, kThumb, kReach, [&] { return Player().Position(); }, {far},
                       [&] { return (held = done()) || Platform::Time::time() >= until; }, seconds + 1);
    return held;
  }
  bool WalkTo(Vector2 to, float seconds = 10) {
    const auto route = TestSupport::Route(game->engine(), Game::LevelView::instance->sceneObject().scene(),
                                          Player().Position(), to);
    EXPECT_FALSE(route.empty());
    return TestSupport::Steer(*game->runner, kThumb, kReach, [&] { return Player().Position(); }, route,
                              [&] { return Vector2::Distance(Player().Position(), to) < 0.3f; }, seconds);
  }
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

// The south wall's face is at z = -9, a few steps behind where the player starts.
TEST_F(PlayerLevelTest, AStickPushedIntoAWallStopsHimThereAndHeSlidesAlongIt) {
  const float stop = -9 + kRadius;
  ASSERT_EQ(At(), Platform::Vector3(0, 0, -7));
  float deepest = 0;
  auto track = [&] {
    EXPECT_EQ(At().y, 0) << "on the floor";
    deepest = std::max(deepest, stop - At().z);
    return false;
  };
  // Straight down the screen, into the wall: he turns about, walks to it and stays there.
  Hold({0, -1}, 0.8f, track);
  const float x = At().x;
  Hold({0, -1}, 0.6f, track);
  // The wall's set-backs move him a millimetre or so; a slide is a metre and more.
  EXPECT_NEAR(At().x, x, 2e-3f) << "straight at the wall, nothing to slide along";

  // Down and to the right: the wall turns the walk into a slide along it.
  Hold({1, -1}, 0.8f, track);
  EXPECT_GT(At().x - x, 1.5f) << "along the wall at most of his speed";
  EXPECT_GE(stop - At().z, 0) << "pressed against it";
  // Between the physics steps that set him back he walks on for a frame or two, never through.
  EXPECT_LT(deepest, kRadius);

  // Let go: he stands beside the wall, still.
  game->runner->SetPointer(false, kThumb);
  StepUntil(track, 0.5f);
  const Platform::Vector3 stood = At();
  EXPECT_NEAR(stood.z, stop, 0.01f) << "set back out of the wall";
  StepUntil(track, 2);
  EXPECT_LT(Platform::Vector3::Distance(At(), stood), 1e-4f) << "no drift";
}

// At full stick a player crosses the lift's radius in a fraction of a second, and the end check
// runs once a second: only the cabin's walls keep him inside until it does, with a speed bonus too.
class PlayerLiftTest : public PlayerLevelTest, public ::testing::WithParamInterface<float> {};

TEST_P(PlayerLiftTest, WalkingAtFullStickIntoTheLiftEndsTheLevelAtTheNextSecond) {
  ASSERT_TRUE(BonusCore::instance);
  BonusCore::instance->speedBonusPercent = GetParam();
  const Vector2 lift = Lift().Position();
  // The cabin's back wall, its inside face 0.8 behind the lift's place.
  const float backWall = lift.y + 0.8f;
  ASSERT_TRUE(WalkTo(lift - Vector2(0, 4)));
  // Setting off as a second begins, he is in the cabin and at its back wall before the end check.
  game->runner->SetPointer(false, kThumb);
  ASSERT_TRUE(StepUntil([] { return Platform::Time::TickCount() % 1000 < 20; }, 1.1f));
  int enteredAt = -1;
  float widest = 0;
  ASSERT_TRUE(Hold({0, 1}, 3, [&] {
    const float distance = Vector2::Distance(Player().Position(), lift);
    if (enteredAt < 0 && distance <= Lift().Radius) enteredAt = Platform::Time::TickCount();
    if (enteredAt >= 0) widest = std::max(widest, distance);
    return DoorsClosing();
  }));
  ASSERT_GE(enteredAt, 0);
  EXPECT_LE(widest, Lift().Radius) << "once in, he never leaves it: not through the back wall either";
  EXPECT_LE(Platform::Time::TickCount() - enteredAt, 1000);
  EXPECT_NE(enteredAt / 1000, Platform::Time::TickCount() / 1000) << "at a second boundary";
  // Standing now, he is set back against it, between the cabin's sides.
  game->runner->StepFrames(3);
  EXPECT_NEAR(Player().Position().y, backWall - kRadius, 0.01f);
  EXPECT_NEAR(Player().Position().x, lift.x, 0.45f);
}

INSTANTIATE_TEST_SUITE_P(SpeedBonus, PlayerLiftTest, ::testing::Values(0.0f, 20.0f));

}  // namespace
