#include <gtest/gtest.h>

#include "enemy/EnemyView.h"
#include "flow/states/GamePlayState.h"
#include "platform/animation/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace NodeTesting {
namespace {

Game::Enemy::EnemyView* FindGuard(const char* name) {
  for (auto* guard : Platform::FindAll<Game::Enemy::EnemyView>())
    if (guard->sceneObject().name() == name) return guard;
  return nullptr;
}

// The game as the app runs it: the first level's routine guard, whose animators start before the
// level's guards come alive, turns between his two headings for as long as the level lasts.
TEST(FirstLevelRoutineTest, TheRoutineGuardTurnsAwayFromHisPostAndBackAgain) {
  TestSupport::TempAssets data;
  TestSupport::GameRun game(data.root());
  game.Open();
  Game::Enemy::EnemyView* guard = nullptr;
  for (int frame = 0; frame < 600 && !guard; ++frame) {
    game.runner->Step();
    guard = FindGuard("Routine Guard");
  }
  ASSERT_NE(guard, nullptr) << "the first level has a guard named Routine Guard";
  const float post = guard->StartRotation();

  // From wherever the routine is when he comes alive: away, then back at his post.
  bool away = false;
  bool back = false;
  const float until = Platform::Time::time() + 15;
  while (!(away && back) && Platform::Time::time() < until) {
    game.runner->Step();
    const float off = std::fabs(Platform::Mathf::DeltaAngle(guard->Rotation(), post));
    away = away || std::fabs(off - 90) < 1e-2f;
    back = back || (away && off < 1e-2f);
  }
  EXPECT_TRUE(away) << "turned a quarter from his post";
  EXPECT_TRUE(back) << "and back to it";
}

// The levels' routines run from their first authored state when the guards come alive (as the
// play state begins), not from wherever the animators got to while the level was loading.
TEST(FirstLevelRoutineTest, TheLevelsRoutinesStartAtTheirFirstStateWhenTheGuardsComeAlive) {
  struct Case {
    const char* record;
    const char* guard;
    const char* first;
    const char* next;
    float lasts;  // seconds of the first state, or 0 where it is a walk
  };
  const Case cases[] = {
      {R"({"MaxHealth":3,"Health":3,"Level":1})", "Routine Guard", "Watch", "Turn Away", 2.5f},
      {R"({"MaxHealth":3,"Health":3,"LevelProgress":1,"Level":2})", "Leg Guard", "Walk Out", "Turn Round", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guard);
    TestSupport::TempAssets data;
    TestSupport::GameRun::StoreRecord(data.root(), c.record);
    TestSupport::GameRun game(data.root());
    game.Open();
    game.runner->Step();
    game.SkipBonusChoices();
    for (int frame = 0; frame < 600 && !game.InState<Game::States::GamePlayState>(); ++frame) game.runner->Step();
    ASSERT_TRUE(game.InState<Game::States::GamePlayState>());
    Game::Enemy::EnemyView* guard = FindGuard(c.guard);
    ASSERT_NE(guard, nullptr);
    const Platform::Animator& routine = *guard->GetComponent<Platform::Animator>();
    const float alive = Platform::Time::time();
    const Platform::Vector2 post = guard->Position();
    EXPECT_EQ(routine.GetCurrentStateInfo(0).name(), c.first);
    EXPECT_FLOAT_EQ(guard->Rotation(), guard->StartRotation());

    bool leftHisPost = false;
    while (routine.GetCurrentStateInfo(0).name() == c.first && Platform::Time::time() - alive < 10) {
      game.runner->Step();
      leftHisPost = leftHisPost || Platform::Vector2::Distance(guard->Position(), post) > 0.1f;
    }
    EXPECT_EQ(routine.GetCurrentStateInfo(0).name(), c.next);
    if (c.lasts > 0) {
      EXPECT_NEAR(Platform::Time::time() - alive, c.lasts, 0.05f) << "the first watch lasts its authored time";
      EXPECT_FALSE(leftHisPost);
    } else {
      EXPECT_TRUE(leftHisPost) << "walked out first";
    }
  }
}

}  // namespace
}  // namespace NodeTesting
