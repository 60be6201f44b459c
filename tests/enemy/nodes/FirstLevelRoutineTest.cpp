#include <gtest/gtest.h>

#include "enemy/EnemyView.h"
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

}  // namespace
}  // namespace NodeTesting
