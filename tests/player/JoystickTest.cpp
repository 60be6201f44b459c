#include <gtest/gtest.h>

#include "player/support/PlayerScene.h"

namespace Game::Player {
namespace {

class JoystickTest : public PlayerTesting::PlayerScene {
 protected:
  void Frame(bool down, Platform::Vector2 at = {}) {
    runner.SetPointer(down, at);
    runner.Step();
  }
  Platform::Vector3 Base() const { return joystick->circle->transform().position(); }
  Platform::Vector3 Knob() const { return joystick->dot->transform().localPosition(); }
};

TEST_F(JoystickTest, TheBaseFloatsToTheThumbAndTheKnobStaysWithinReach) {
  runner.Step();
  EXPECT_FALSE(joystick->circle->activeSelf());
  EXPECT_FALSE(joystick->dot->activeSelf());

  Frame(true, {500, 600});
  EXPECT_TRUE(joystick->IsTouched);
  EXPECT_TRUE(joystick->circle->activeSelf());
  EXPECT_EQ(Base(), Platform::Vector3(500, 600, 0));
  EXPECT_EQ(joystick->Horizontal, 0);
  EXPECT_EQ(joystick->Vertical, 0);

  // Three reaches to the right: the knob stops at maxRadius and the base does not follow.
  Frame(true, {800, 600});
  EXPECT_EQ(Base(), Platform::Vector3(500, 600, 0));
  EXPECT_TRUE(Platform::Vector3::Distance(Knob(), {100, 0, 0}) < 1e-3f);
  EXPECT_NEAR(joystick->Horizontal, 0.02f * 100, 1e-5f);
  EXPECT_NEAR(joystick->Vertical, 0, 1e-5f);

  // Within reach the stick grows linearly with the offset.
  Frame(true, {500, 650});
  EXPECT_NEAR(joystick->Horizontal, 0, 1e-5f);
  EXPECT_NEAR(joystick->Vertical, 1, 1e-5f);

  // Release hides the stick and keeps its last values; the next touch brings the base to it.
  Frame(false, {500, 650});
  EXPECT_FALSE(joystick->IsTouched);
  EXPECT_FALSE(joystick->circle->activeSelf());
  EXPECT_NEAR(joystick->Vertical, 1, 1e-5f);
  Frame(true, {200, 300});
  EXPECT_EQ(Base(), Platform::Vector3(200, 300, 0));
  EXPECT_EQ(joystick->Vertical, 0);
}

TEST_F(JoystickTest, AHiddenInGameMenuZeroesTheStick) {
  Frame(true, {500, 600});
  Frame(true, {560, 600});
  ASSERT_GT(joystick->Horizontal, 0);
  hud->gameMenu->SetActive(false);
  Frame(true, {580, 600});
  EXPECT_EQ(joystick->Horizontal, 0);
  EXPECT_EQ(joystick->Vertical, 0);
}

}  // namespace
}  // namespace Game::Player
