#include <gtest/gtest.h>

#include <vector>

#include "enemy/nodes/support/GuardScene.h"

namespace NodeTesting {
namespace {

class GuardRoutinesTest : public GuardScene {};

TEST_F(GuardRoutinesTest, TheTurningAndTheWalkingGuardsRunTheirRoutinesThereAndBackAgain) {
  struct Sample {
    float at;  // seconds after the level starts
    Platform::Vector2 position;
    float heading;
  };
  struct Case {
    const char* asset;
    Platform::Vector2 post;
    float heading;
    std::vector<Sample> samples;
  };
  // Sampled where each routine stands still, so the samples do not hang on frame timing.
  const Case cases[] = {
      // Watches 2.5 s, turns a quarter to his right in 0.3 s, watches, turns back the other way.
      {"animation/guard_turn.json", {-3, 6}, 0, {{1, {-3, 6}, 0}, {4, {-3, 6}, 90}, {7, {-3, 6}, 0}, {9.5f, {-3, 6}, 90}}},
      // Walks 4.5 east in 0.9 s, turns round in 0.6 s, looks 1.5 s, walks back, turns back, looks.
      {"animation/guard_leg.json", {1, 5}, 90, {{2.5f, {5.5f, 5}, 270}, {5.5f, {1, 5}, 90}, {8.5f, {5.5f, 5}, 270}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    Guard(Asset(c.asset), c.post, c.heading);
    const float start = Platform::Time::time();
    for (const Sample& sample : c.samples) {
      while (Platform::Time::time() < start + sample.at) runner.Step();
      SCOPED_TRACE(sample.at);
      EXPECT_LT(Platform::Vector2::Distance(view->Position(), sample.position), 1e-3f);
      EXPECT_LT(HeadingOff(sample.heading), 1e-2f);
    }
    Dismiss();
  }
}

TEST_F(GuardRoutinesTest, TheSniperAimsAtThePlayerAndHurtsHimOnceARoundWithPooledBullets) {
  // Standing in the centre of the cone, a little to the guard's right.
  playerView->SetPosition({0.8f, 4});
  Guard(Asset("animation/guard_sniper.json"), {0, 0}, 0);
  int shots = 0;
  const float start = Platform::Time::time();
  while (model->Health > 1 && Platform::Time::time() < start + 6) {
    const bool outBefore = bulletPool->CountInstances() > 0;
    runner.Step();
    shots += !outBefore && bulletPool->CountInstances() > 0;
  }
  EXPECT_EQ(model->Health, 1) << "two hits";
  EXPECT_EQ(shots, 2);
  // Aim 0.6 s, a flight of about 0.64 s, reload 1.2 s: the second hit lands after about 3.8 s.
  EXPECT_NEAR(Platform::Time::time() - start, 3.8f, 0.2f);
  EXPECT_LT(HeadingOff(11.31f), 1.0f) << "aimed at the player";
}

}  // namespace
}  // namespace NodeTesting
