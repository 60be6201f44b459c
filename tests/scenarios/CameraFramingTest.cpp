#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/CameraFollower.h"
#include "flow/states/GamePlayState.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "units/GameManager.h"

namespace {

using Platform::Vector3;

// The first level's opening view on the phones the game is played on, portrait 9:16 to 9:21.
struct Phone {
  const char* name;
  int width;
  int height;
};

class CameraFramingTest : public ::testing::TestWithParam<Phone> {
 protected:
  void SetUp() override {
    TestSupport::GameRun::StoreRecord(
        data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,"TotalLevels":10,"Cash":0})");
    game = std::make_unique<TestSupport::GameRun>(data.root());
    Platform::Screen::SetSize(GetParam().width, GetParam().height);
    game->Open();
    game->runner->Step();
    const float until = Platform::Time::time() + 10;
    while (!game->InState<Game::States::GamePlayState>() && Platform::Time::time() < until) game->runner->Step();
    ASSERT_TRUE(game->InState<Game::States::GamePlayState>());
    game->runner->StepFrames(30);
  }
  void TearDown() override { Platform::Screen::SetSize(1080, 1920); }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

// Units of floor across the screen on the row through `at`.
float Across(const Platform::Camera& camera, Vector3 at, int width) {
  const float left = camera.WorldToScreenPoint(at + Vector3(-1, 0, 0)).x;
  const float right = camera.WorldToScreenPoint(at + Vector3(1, 0, 0)).x;
  return 2 * static_cast<float>(width) / (right - left);
}

TEST_P(CameraFramingTest, AboutTwelveUnitsAcrossAtThePlayersRowAndTheLevelFillsTheScreen) {
  const Platform::Camera& camera = *Platform::Camera::main();
  const Game::Camera::CameraFollower& follower = *Game::Camera::CameraFollower::instance;
  const Vector3 player = game->context().Get<Game::GameManager>().Player()->View().transform().position();
  // The row the camera follows is the player's wherever the level's bounds leave it free; at the
  // start, by the south wall, the view is held three units further north and his own row, nearer
  // the camera, shows a little less.
  const Vector3 followed = follower.transform().position() + follower.difference();
  EXPECT_NEAR(Across(camera, followed, GetParam().width), 12, 0.2f);
  const float atPlayer = Across(camera, player, GetParam().width);
  EXPECT_GT(atPlayer, 10.5f);
  EXPECT_LT(atPlayer, 12.2f);
  RecordProperty("unitsAcrossAtThePlayer", std::to_string(atPlayer));

  const float height = static_cast<float>(GetParam().height);
  EXPECT_LT(camera.WorldToScreenPoint(player).y, height * 0.5f) << "more ahead of him than behind";
  EXPECT_LT(camera.WorldToScreenPoint(followed).y, height * 0.5f);
  // The floor is held on screen: below the south wall (z = -10) the outside is a thin strip, not
  // the 40 % it was.
  EXPECT_LT(camera.WorldToScreenPoint({player.x, 0, -10}).y, height * 0.12f);
  EXPECT_GT(follower.FloorAhead(), 2 * follower.FloorBehind());
}

INSTANTIATE_TEST_SUITE_P(Phones, CameraFramingTest,
                         ::testing::Values(Phone{"16x9", 1080, 1920}, Phone{"19_5x9", 1080, 2340},
                                           Phone{"21x9", 1080, 2520}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
