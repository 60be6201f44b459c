#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Haptics.h"
#include "platform/services/RecordingHapticsDevice.h"
#include "player/PlayerAnimBackCommand.h"
#include "player/PlayerVisualizer.h"
#include "player/states/PlayerAttackState.h"
#include "player/states/PlayerLiveState.h"
#include "player/support/PlayerScene.h"

namespace Game::Player::States {
namespace {

using Journal = std::vector<std::string>;

// Past the first two seconds of the run, the blood effect's first allowed moment.
class PlayerAttackTest : public PlayerTesting::PlayerScene {
 protected:
  PlayerAttackTest() {
    Platform::Haptics::SetDevice(&haptics);
    StepGameSeconds(2.5f);
  }
  ~PlayerAttackTest() override { Platform::Haptics::SetDevice(nullptr); }

  Platform::RecordingHapticsDevice haptics;

  PlayerState* Current() const { return manager->Player()->stateManager().Current(); }
  // The opening strike is over and the player is live again.
  void AfterOpeningStrike() { StepGameSeconds(1.1f); }
};

TEST_F(PlayerAttackTest, TheOpeningStrikeHasNoVictimAndSplashesNoBlood) {
  CreatePlayer();
  auto* strike = dynamic_cast<PlayerAttackState*>(Current());
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->enemy(), nullptr);
  EXPECT_EQ(playerView->animator()->GetCurrentStateInfo(0).name(), "Attack");
  StepGameSeconds(0.6f);
  EXPECT_TRUE(Effects("BloodEnemy").empty());
  // No impact and no shake without a victim.
  EXPECT_EQ(haptics.lightImpacts(), 0);
  EXPECT_EQ(follower->navigator()->localPosition(), Platform::Vector3(0, 0, 0));
  // It ends after PlayerAttackDuration without a kill.
  StepGameSeconds(0.5f);
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(Current()), nullptr);
}

TEST_F(PlayerAttackTest, APlayerDisposedDuringTheOpeningStrikeStopsWalking) {
  CreatePlayer();
  Hold(0, 1);
  StepGameSeconds(0.3f);
  manager->Dispose();
  Platform::Destroy(*playerObject);
  // The live state's handler, subscribed beside the strike, must be gone with the player: ASan or
  // the empty-Ref assertion stops this test otherwise.
  StepGameSeconds(1.0f);
  SUCCEED();
}

TEST_F(PlayerAttackTest, AStrikeStopsTheEnemyBleedsHimAndKillsHimWhenItsTimeIsUp) {
  CreatePlayer();
  AfterOpeningStrike();
  auto guard = AddEnemy("Guard", {0, 2});
  Platform::ParticleSystem& slash = *PlayerVisualizer::instance->attackSlashParticle;
  ASSERT_FALSE(slash.isPlaying());
  Hold(0, 0);
  runner.Step();
  const float struck = Platform::Time::time();
  EXPECT_EQ(journal, (Journal{"Guard:Live", "Guard:Dispose", "Guard:StopAndDie"}));
  auto* strike = dynamic_cast<PlayerAttackState*>(Current());
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->enemy(), guard.get());
  EXPECT_NE(follower->navigator()->localPosition(), Platform::Vector3(0, 0, 0));
  EXPECT_EQ(haptics.lightImpacts(), 1);
  // Facing the victim on +Z: heading 0.
  EXPECT_NEAR(Platform::Mathf::DeltaAngle(0, playerView->Rotation()), 0, 1e-3f);

  StepGameSeconds(0.1f);
  EXPECT_FALSE(slash.isPlaying());
  StepGameSeconds(0.1f);
  EXPECT_TRUE(slash.isPlaying());

  while (Platform::Time::time() < struck + 0.5f) runner.Step();
  auto blood = Effects("BloodEnemy");
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_TRUE(Platform::Vector3::Distance(blood[0]->transform().position(), {0, 1, 2}) < 1e-5f);

  // Never before PlayerAttackDuration of game time.
  while (Platform::Time::time() + Platform::Time::deltaTime() <= strike->endTime()) runner.Step();
  EXPECT_EQ(journal.back(), "Guard:StopAndDie");
  StepGameSeconds(0.05f);
  EXPECT_EQ(journal.back(), "Guard:Kill");
  EXPECT_EQ(manager->EnemiesCount(), 0);
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(Current()), nullptr);
}

TEST_F(PlayerAttackTest, AVictimNoLongerAttackableAtTheEndSurvivesTheStrike) {
  CreatePlayer();
  AfterOpeningStrike();
  AddEnemy("Guard", {2, 0});
  Hold(0, 0);
  runner.Step();
  joystick->IsTouched = false;
  ASSERT_NE(dynamic_cast<PlayerAttackState*>(Current()), nullptr);
  // Facing the victim on +X: heading 90.
  EXPECT_NEAR(playerView->Rotation(), 90, 1e-3f);
  playerView->SetIsPlant(true);
  StepGameSeconds(1.1f);
  EXPECT_EQ(journal.back(), "Guard:StopAndDie");
  EXPECT_EQ(manager->EnemiesCount(), 1);
  EXPECT_NE(dynamic_cast<PlayerLiveState*>(Current()), nullptr);
}

TEST_F(PlayerAttackTest, BloodAtMostOnceInTwoSeconds) {
  CreatePlayer();
  auto& contact = *PlayerAnimBackCommand::Current;
  struct Case {
    float gap;
    bool second;
  };
  for (Case c : {Case{1.5f, false}, Case{2.5f, true}}) {
    StepGameSeconds(2.5f);
    contact.SetTargetPos({1, 0, 1});
    contact.SlashContact();
    const float first = contact.lastTimeUsed();
    EXPECT_EQ(first, Platform::Time::time());
    StepGameSeconds(c.gap);
    contact.SetTargetPos({1, 0, 1});
    contact.SlashContact();
    EXPECT_EQ(contact.lastTimeUsed() != first, c.second) << c.gap;
    EXPECT_EQ(Effects("BloodEnemy").size(), 1u) << c.gap;
  }
  // A contact without a new target shows nothing.
  StepGameSeconds(2.5f);
  contact.SlashContact();
  EXPECT_TRUE(Effects("BloodEnemy").empty());
}

}  // namespace
}  // namespace Game::Player::States
