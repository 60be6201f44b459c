/*
 * Exercises the player's live state: how the stick becomes walking and turning, how a bonus
 * changes the speed, and how a nearby enemy readies the strike. The fixture makes the player and
 * steps past his opening strike, so a test begins with the live state current. Tests then write
 * the joystick's fields or move the scripted pointer, step frames, and read back the view's
 * transform, the animator and the fake enemies' journal. Expected distances come from the
 * simulated clock, not from an assumed frame length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/scene/World.h"
#include "player/states/PlayerAttackState.h"
#include "player/states/PlayerLiveState.h"
#include "player/support/PlayerScene.h"
#include "ui/BonusCore.h"

namespace Game::Player::States {
namespace {

// The player after his opening strike, standing at the origin facing +Z.
class PlayerLiveStateTest : public PlayerTesting::PlayerScene {
 protected:
  PlayerLiveStateTest() {
    CreatePlayer();
    // The extra tenth of a second carries the clock past the end of the strike, not just up to it.
    StepGameSeconds(config->GetValue(Config::GameParam::PlayerAttackDuration, 1) + 0.1f);
  }
  Platform::Vector3 At() const { return playerView->transform().position(); }
  std::string State(int layer = 0) const { return playerView->animator()->GetCurrentStateInfo(layer).name(); }
};

TEST_F(PlayerLiveStateTest, TheOpeningStrikeIsOverAndTheLiveStateIsCurrent) {
  auto* live = dynamic_cast<PlayerLiveState*>(manager->Player()->stateManager().Current());
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->init());
  EXPECT_EQ(At(), Platform::Vector3(0, 0, 0));
  // The zone marker shows the attack radius.
  EXPECT_EQ(playerObject->transform().Find("Zone")->localScale(), Platform::Vector3(3, 3, 3));
  // Entering again reuses the same state, which makes no second opening strike.
  manager->Player()->Live();
  // The same address as before shows that the state was entered again and not made anew.
  EXPECT_EQ(manager->Player()->stateManager().Current(), live);
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(manager->Player()->stateManager().Current()), nullptr);
}

TEST_F(PlayerLiveStateTest, AtTheLiftHeStandsInIdleWhateverTheStick) {
  Hold(0, 1);
  // He has to be walking before the order, or standing still afterwards would prove nothing. The
  // stick stays held through the 20 frames that follow.
  runner.StepFrames(5);
  manager->Player()->StayInIdle();
  const Platform::Vector3 stood = At();
  runner.StepFrames(20);
  EXPECT_EQ(At(), stood);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(manager->Player()->stateManager().Current(), nullptr);
  EXPECT_EQ(playerObject->transform().Find("Zone")->localScale(), Platform::Vector3(0, 0, 0));
}

TEST_F(PlayerLiveStateTest, AFullStickAlongTheHeadingWalksOneUnitPerSecondOfGameTime) {
  Hold(0, 1);
  const float from = Platform::Time::time();
  runner.StepFrames(90);
  const float elapsed = Platform::Time::time() - from;
  EXPECT_NEAR(At().z, elapsed, 1e-4f);
  EXPECT_NEAR(At().x, 0, 1e-5f);
  EXPECT_EQ(At().y, 0);
  EXPECT_EQ(State(), "Walk");

  // Released: idle at once, and he stands.
  joystick->IsTouched = false;
  runner.Step();
  const Platform::Vector3 stood = At();
  EXPECT_EQ(State(), "Idle");
  runner.StepFrames(10);
  EXPECT_EQ(At(), stood);
}

// The speed card's percentage is a share of the level's starting speed: at the shipped speed of 5.5
// a 20 % card makes 6.6 units per second, not 11.55.
TEST_F(PlayerLiveStateTest, TheSpeedBonusAddsItsShareOfTheConfiguredSpeed) {
  // The expected rate is speed × (1 + bonus / 100), so a speed of 1 with a bonus of 20 gives 1.2.
  struct Case {
    float speed, bonus, unitsPerSecond;
  };
  auto& bonus = Platform::CreateSceneObject("Bonus").AddComponent<BonusCore>();
  for (const Case& c : {Case{1, 0, 1}, Case{1, 20, 1.2f}, Case{5.5f, 0, 5.5f}, Case{5.5f, 20, 6.6f}}) {
    config->ParamsMap[Config::GameParam::Speed] = c.speed;
    bonus.speedBonusPercent = c.bonus;
    // Speed and bonus are both set before the live state is entered again, so values taken on
    // entry are the new ones.
    manager->Player()->Live();
    playerView->transform().SetPosition({0, 0, 0});
    Hold(0, 1);
    // The first frame after the stick is taken stays out of the measurement; the rate is distance
    // over clock time for the 30 frames after it.
    runner.Step();
    const float fromZ = At().z;
    const float from = Platform::Time::time();
    runner.StepFrames(30);
    EXPECT_NEAR((At().z - fromZ) / (Platform::Time::time() - from), c.unitsPerSecond, 1e-3f)
        << "speed " << c.speed << ", bonus " << c.bonus;
    joystick->IsTouched = false;
    runner.Step();
  }
}

TEST_F(PlayerLiveStateTest, EachTickReadsTheStickOfThePreviousFrame) {
  runner.SetPointer(true, {500, 600});
  runner.Step();
  // The thumb moves up: the joystick sees it in this frame's late pass, after the tick.
  runner.SetPointer(true, {500, 650});
  runner.Step();
  // This frame's tick still had the stick from where the thumb landed, so he has not moved.
  EXPECT_EQ(At(), Platform::Vector3(0, 0, 0));
  runner.Step();
  EXPECT_NEAR(At().z, Platform::Time::deltaTime(), 1e-6f);
}

TEST_F(PlayerLiveStateTest, TheFurtherTheStickFromTheHeadingTheSlowerUpToTurningInPlace) {
  struct Case {
    float stickDegrees;
    float speedShare;
  };
  // The share falls in a straight line, 1 - angle / 90, and stops at zero: 45 degrees to either
  // side leaves 0.5, and 90 or more leaves nothing.
  for (Case c : {Case{0, 1}, Case{45, 0.5f}, Case{-45, 0.5f}, Case{90, 0}, Case{180, 0}}) {
    playerView->transform().SetPosition({0, 0, 0});
    playerView->SetRotation(0);
    const float radians = c.stickDegrees * Platform::Mathf::kDeg2Rad;
    // Sine goes to the horizontal axis and cosine to the vertical, because heading 0 is up the
    // stick: 90 degrees gives (1, 0).
    Hold(std::sin(radians), std::cos(radians));
    runner.Step();
    const float deltaTime = Platform::Time::deltaTime();
    EXPECT_NEAR(At().Magnitude(), c.speedShare * deltaTime, 1e-5f) << c.stickDegrees;
    // The turn covers AngleLerpFactor × frame time × m² of the way.
    const float turned = Platform::Mathf::DeltaAngle(0, playerView->Rotation());
    // With the stick at full length m² is 1, so in a frame of 0.02 s a stick 45 degrees off turns
    // him 45 × 10 × 0.02 = 9 degrees. The sign is kept for -45.
    EXPECT_NEAR(turned, c.stickDegrees * 10 * deltaTime, 1e-3f) << c.stickDegrees;
  }
}

TEST_F(PlayerLiveStateTest, AnEnemyWithinTwiceTheRadiusPreparesWithoutAStrike) {
  // The attack radius is 3, so 4.5 lies between it and its double, 6; the later move to 7 is
  // outside both.
  auto guard = AddEnemy("Guard", {0, 4.5f});
  Hold(0, 0);
  runner.Step();
  Platform::Animator& animator = *playerView->animator();
  EXPECT_TRUE(animator.GetBool("prepare"));
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(manager->Player()->stateManager().Current()), nullptr);
  guard->View().SetPosition({0, 7});
  runner.Step();
  EXPECT_FALSE(animator.GetBool("prepare"));
  EXPECT_EQ(journal, (std::vector<std::string>{"Guard:Live"}));
}

TEST_F(PlayerLiveStateTest, AReleasedStickSearchesForNobody) {
  // At a distance of 1 the guard is well within the radius, so it is the released stick that keeps
  // him from striking.
  AddEnemy("Guard", {0, 1});
  joystick->IsTouched = false;
  runner.StepFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"Guard:Live"}));
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(manager->Player()->stateManager().Current()), nullptr);
}

}  // namespace
}  // namespace Game::Player::States
