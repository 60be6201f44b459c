#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemy/EnemyView.h"
#include "platform/math/Vector2.h"
#include "platform/navigation/NavigationSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelGuards.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kStick = 100;

// What a player could see of a level frame by frame: where every guard and the player stand and
// look, bit for bit, and the player's health; and how many agents navigation left out in all.
struct LevelTrace {
  std::vector<uint32_t> bits;
  std::vector<int> frames;
  int skipped = 0;
  int health = 0;
  int guards = 0;
  int guardsLeft = 0;
  bool seen = false;
};

// The level started from the main menu with forty health: the guards on their rounds for ten
// seconds, the player walking at the nearest guard again and again (so that standing guards wake,
// turn, shoot, chase and search), then standing where he got to.
LevelTrace Play(int level, bool skipStill) {
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), TestSupport::GameRun::StageRecord(level, 40));
  TestSupport::GameRun game(data.root());
  game.engine().FindSubsystem<Platform::NavigationSystem>()->SetShortcuts(skipStill);
  LevelTrace run;
  if (!game.PlayStage(kStart)) return run;
  auto& manager = game.context().Get<Game::GameManager>();
  run.guards = manager.EnemiesCount();
  auto& navigation = *game.engine().FindSubsystem<Platform::NavigationSystem>();
  auto player = [&] { return manager.Player()->View().Position(); };
  int frame = 0;
  auto step = [&] {
    game.runner->Step();
    ++frame;
    run.skipped += navigation.skippedAgents();
    auto note = [&](const Platform::Transform& transform) {
      const Platform::Vector3 p = transform.position();
      const Platform::Quaternion q = transform.rotation();
      for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        run.bits.push_back(word);
        run.frames.push_back(frame);
      }
    };
    note(manager.Player()->View().transform());
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy) {
        note(enemy->transform());
        run.seen = run.seen || enemy->seePlayer();
      }
  };
  for (int i = 0; i < 600; ++i) step();
  // Toward the nearest guard standing, five times over, a few seconds each; the thumb lands first.
  game.runner->SetPointer(true, kThumb);
  step();
  for (int leg = 0; leg < 5; ++leg) {
    const Platform::Ref<Game::Enemy::EnemyView> nearest = TestSupport::NearestLivingGuard(player());
    if (!nearest) break;
    const std::vector<Vector2> route = TestSupport::Route(
        game.engine(), Game::LevelView::instance->sceneObject().scene(), player(), nearest->Position());
    TestSupport::SteerFrames(*game.runner, kThumb, kStick, player, route, 300, step);
  }
  game.runner->SetPointer(false, kThumb);
  for (int i = 0; i < 600; ++i) step();
  run.health = game.context().Get<Game::GameModel>().Health;
  run.guardsLeft = manager.EnemiesCount();
  return run;
}

class StillGuardsTest : public ::testing::TestWithParam<int> {};

// Navigation leaves guards who stand still out of its updates and finds neighbours on a coarser grid
// than Detour's; what a player sees must be what Detour's whole update gives, on the levels with the
// most guards standing.
TEST_P(StillGuardsTest, NavigationsShortcutsChangeNothingAPlayerSees) {
  const LevelTrace whole = Play(GetParam(), false);
  const LevelTrace skipping = Play(GetParam(), true);
  EXPECT_EQ(whole.skipped, 0);
  EXPECT_GT(skipping.skipped, 2100) << "on average more than one guard a frame left out";
  EXPECT_TRUE(skipping.seen || skipping.guardsLeft < skipping.guards) << "no guard saw the player or was struck";
  EXPECT_EQ(whole.health, skipping.health);
  EXPECT_EQ(whole.guardsLeft, skipping.guardsLeft);
  ASSERT_EQ(whole.bits.size(), skipping.bits.size());
  for (std::size_t i = 0; i < whole.bits.size(); ++i)
    ASSERT_EQ(whole.bits[i], skipping.bits[i]) << "first apart in frame " << whole.frames[i];
}

INSTANTIATE_TEST_SUITE_P(Levels, StillGuardsTest, ::testing::Values(7, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& test) {
                           return "Level" + std::to_string(test.param);
                         });

}  // namespace
