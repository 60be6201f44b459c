#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/ComponentPoolFactory.h"
#include "enemy/EnemyView.h"
#include "flow/states/GameStateManager.h"
#include "platform/animation/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kStick = 100;

// The second level's guards on the real game scene, played with the scripted pointer. The record
// opens the second level and gives the player forty health, so that being seen shows as lost
// health rather than ending the run.
class SecondLevelGuardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::GameRun::StoreRecord(
        data.root(), R"({"MaxHealth":40,"Health":40,"World":0,"LevelProgress":1,"Level":2,"TotalLevels":10,"Cash":5})");
    game = std::make_unique<TestSupport::GameRun>(data.root());
    ASSERT_TRUE(game->PlayStage(kStart));
    ASSERT_EQ(Game::LevelView::instance->sceneObject().scene().buildIndex(), 2);
    ASSERT_TRUE(Hud().gameMenu->activeSelf());
  }

  Injection::Context& Context() { return game->context(); }
  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::GameModel& Model() { return Context().Get<Game::GameModel>(); }
  Game::Player::PlayerView& Player() { return Manager().Player()->View(); }
  Game::UI::Pool::ComponentPoolFactory& Bullets() { return *Context().Get<Game::GameView>().BulletPool; }
  Platform::Ref<Game::Enemy::EnemyView> Guard(const std::string& name) {
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->sceneObject().name() == name) return enemy;
    ADD_FAILURE() << "no guard " << name;
    return {};
  }
  std::string RoutineState(const Game::Enemy::EnemyView& guard) {
    return guard.GetComponent<Platform::Animator>()->GetCurrentStateInfo(0).name();
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }

  // Walks the player a full stick toward wherever `target` says each frame, until `done`, and lets go.
  bool WalkUntil(const std::function<Vector2()>& target, const std::function<bool()>& done, float seconds) {
    return TestSupport::WalkUntil(*game->runner, kThumb, kStick, [&] { return Player().Position(); }, target, done,
                                  seconds);
  }
  // Through the corners in turn.
  bool WalkThrough(const std::vector<Vector2>& corners, float seconds = 10) {
    for (const Vector2& corner : corners)
      if (!WalkUntil([=] { return corner; }, [&] { return Vector2::Distance(Player().Position(), corner) < 0.3f; },
                     seconds))
        return false;
    return true;
  }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

// The way from the start round the west end of the first wall into the middle room.
const std::vector<Vector2> kIntoTheMiddleRoom{{-0.4f, 1.1f}, {-0.4f, 2}, {0.5f, 6.2f}};

TEST_F(SecondLevelGuardsTest, TheLegGuardWalksToTheFarEndOfHisLegAndBack) {
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Leg Guard");
  const Vector2 post{-3.2f, 2.6f};
  const Vector2 farEnd{-3.2f, 5.9f};
  // He came alive as the level opened and walked out first: by the start he is on his way out.
  EXPECT_EQ(RoutineState(*guard), "Walk Out");
  EXPECT_NEAR(guard->Position().x, post.x, 1e-3f);
  EXPECT_GT(guard->Position().y, post.y);
  ASSERT_TRUE(StepUntil([&] { return Vector2::Distance(guard->Position(), farEnd) < 1e-3f; }, 10)) << "out";
  ASSERT_TRUE(StepUntil([&] { return Vector2::Distance(guard->Position(), post) < 1e-3f; }, 10)) << "back";
  EXPECT_EQ(Model().Health, 40) << "the start is out of his sight";
}

TEST_F(SecondLevelGuardsTest, TheSniperShootsPooledBulletsAtThePlayerStandingInHisCone) {
  Platform::Ref<Game::Enemy::EnemyView> sniper = Guard("Sniper");
  ASSERT_TRUE(WalkThrough(kIntoTheMiddleRoom));
  ASSERT_EQ(Model().Health, 40);
  const Platform::Vector3 forward = sniper->transform().forward();
  const Vector2 inCone = sniper->Position() + Vector2(forward.x, forward.z) * 3.5f;
  ASSERT_TRUE(WalkUntil([=] { return inCone; }, [&] { return sniper->seePlayer(); }, 5)) << "into his cone";
  // His round: aim, one pooled bullet to where he saw the player, reload. Meanwhile his own watch
  // shoots as any guard's does, so the health falls faster than one a bullet.
  int shots = 0, arrivals = 0, hitOnArrival = 0;
  bool out = false;
  int health = Model().Health;
  const float seenAt = Platform::Time::time();
  ASSERT_TRUE(StepUntil(
      [&] {
        const bool nowOut = Bullets().CountInstances() > 0;
        shots += nowOut && !out;
        if (out && !nowOut) {
          ++arrivals;
          hitOnArrival += Model().Health < health;
        }
        out = nowOut;
        health = Model().Health;
        return arrivals == 2;
      },
      5));
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(hitOnArrival, 2) << "each bullet that arrives while he is seen hurts him";
  // Two rounds of aim (0.6 s), reload (1.2 s) and a flight of about 0.3 s, less the reload after the second.
  EXPECT_NEAR(Platform::Time::time() - seenAt, 3.0f, 0.6f);
  EXPECT_TRUE(sniper->seePlayer());
  EXPECT_LT(Model().Health, 40 - 2);
  EXPECT_GT(Model().Health, 0);
}

TEST_F(SecondLevelGuardsTest, ThePlayerComesAtTheSniperFromTheSideKillsHimUnseenAndReachesTheLift) {
  Platform::Ref<Game::Enemy::EnemyView> sniper = Guard("Sniper");
  std::vector<Vector2> corners = kIntoTheMiddleRoom;
  // Along the middle room, below the sniper's cone, and up beside him.
  corners.insert(corners.end(), {{5.3f, 6.2f}, {5.3f, 8}});
  ASSERT_TRUE(WalkThrough(corners));
  ASSERT_FALSE(sniper->seePlayer());
  const Vector2 at = sniper->Position();
  ASSERT_TRUE(WalkUntil([&] { return at; }, [&] { return !sniper || !sniper->alive(); }, 3)) << "the strike";
  ASSERT_TRUE(StepUntil([&] { return Manager().EnemiesCount() == 2; }, 2)) << "the kill: the leg guard and the patrol are left";
  EXPECT_EQ(Model().Health, 40) << "never seen";

  const Game::LiftView& lift = *Game::LevelView::instance->Lift;
  const auto route = TestSupport::Route(game->engine(), lift.sceneObject().scene(), Player().Position(), lift.Position());
  ASSERT_TRUE(TestSupport::Steer(
      *game->runner, kThumb, kStick, [&] { return Player().Position(); }, route,
      [&] { return Vector2::Distance(Player().Position(), lift.Position()) <= lift.Radius; }, 10));
  game->runner->SetPointer(false, kThumb);
  Platform::Animator& doors = *lift.GetComponent<Platform::Animator>();
  EXPECT_TRUE(StepUntil([&] { return doors.GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"); }, 1.01f)) << "won";
  EXPECT_EQ(Model().Health, 40);
}

}  // namespace
