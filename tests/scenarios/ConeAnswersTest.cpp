#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "enemy/EnemyView.h"
#include "enemy/RadarView.h"
#include "platform/math/Vector2.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kStick = 100;

// Every cone's rim bit for bit and every guard's sight, frame by frame, and when they were taken.
struct ConeTrace {
  std::vector<uint32_t> bits;
  std::vector<int> frames;
  int seenFrames = 0;
};

// The level started from the main menu with forty health: the guards on their rounds, the player
// walking at one guard after another (so that cones meet him, walking guards and each other), then
// standing.
ConeTrace Play(int level, bool keepAnswers) {
  Game::RadarView::SetKeepAnswers(keepAnswers);
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), TestSupport::GameRun::StageRecord(level, 40));
  TestSupport::GameRun game(data.root());
  ConeTrace trace;
  if (!game.PlayStage(kStart)) return trace;
  auto& manager = game.context().Get<Game::GameManager>();
  auto player = [&] { return manager.Player()->View().Position(); };
  int frame = 0;
  auto step = [&] {
    game.runner->Step();
    ++frame;
    for (const auto& enemy : Game::LevelView::instance->Enemies) {
      if (!enemy || !enemy->radar()) continue;
      trace.seenFrames += enemy->seePlayer();
      trace.bits.push_back(enemy->seePlayer());
      trace.frames.push_back(frame);
      for (const Platform::Vector3& vertex : enemy->radar()->mesh()->vertices())
        for (float value : {vertex.x, vertex.z}) {
          uint32_t word = 0;
          std::memcpy(&word, &value, sizeof word);
          trace.bits.push_back(word);
          trace.frames.push_back(frame);
        }
    }
  };
  for (int i = 0; i < 240; ++i) step();
  game.runner->SetPointer(true, kThumb);
  step();
  for (int leg = 0; leg < 4; ++leg) {
    Platform::Ref<Game::Enemy::EnemyView> target;
    int at = 0;
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->alive() && at++ == leg) target = enemy;
    if (!target) break;
    const std::vector<Vector2> route = TestSupport::Route(
        game.engine(), Game::LevelView::instance->sceneObject().scene(), player(), target->Position());
    TestSupport::SteerFrames(*game.runner, kThumb, kStick, player, route, 240, step);
  }
  game.runner->SetPointer(false, kThumb);
  for (int i = 0; i < 240; ++i) step();
  Game::RadarView::SetKeepAnswers(true);
  return trace;
}

class ConeAnswersTest : public ::testing::TestWithParam<int> {};

// Cones keep their rays and sight while nothing they could meet changes; what a player sees of
// them must be what casting at every work gives.
TEST_P(ConeAnswersTest, KeptAnswersDrawAndSeeWhatFreshCastsDo) {
  const ConeTrace fresh = Play(GetParam(), false);
  const ConeTrace kept = Play(GetParam(), true);
  EXPECT_GT(kept.seenFrames, 0) << "no guard saw the player";
  ASSERT_EQ(fresh.bits.size(), kept.bits.size());
  for (std::size_t i = 0; i < fresh.bits.size(); ++i)
    ASSERT_EQ(fresh.bits[i], kept.bits[i]) << "first apart in frame " << fresh.frames[i];
}

INSTANTIATE_TEST_SUITE_P(Levels, ConeAnswersTest, ::testing::Values(8, 10),
                         [](const ::testing::TestParamInfo<int>& test) {
                           return "Level" + std::to_string(test.param);
                         });

}  // namespace
