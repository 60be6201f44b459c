/*
 * Plays a three-state routine, settle, fire and hold, and times the shot against its bullet. The
 * loop steps until both the bullet is back in the pool and the node has completed, noting when
 * each happens. The two cases differ only in where the player is by then, and so in whether he
 * loses a health point.
 */
#include <gtest/gtest.h>

#include "enemy/nodes/DamagePlayerNode.h"
#include "enemy/nodes/PathToNode.h"
#include "enemy/nodes/support/GuardScene.h"

namespace NodeTesting {
namespace {

class DamagePlayerNodeTest : public GuardScene {};

TEST_F(DamagePlayerNodeTest, TheShotHurtsWhenItsBulletArrivesAndOnlyIfTheConeStillSeesThePlayerThen) {
  struct Case {
    bool leaves;
    int health;
  };
  for (const Case c : {Case{false, 2}, Case{true, 3}}) {
    SCOPED_TRACE(c.leaves ? "the player steps out of the cone" : "the player stays in sight");
    model->Health = 3;
    playerView->SetPosition({0, 3});
    // A moment at the normal speed before the shot, so that the cone has been drawn.
    Guard(R"("states": [{"name": "Settle", "length": 0.1},
                        {"name": "Fire", "behaviours": [{"type": "DamagePlayerNode"}]},
                        {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
             "transitions": [{"from": "Settle", "to": "Fire", "exitTime": 1}, {"from": "Fire", "to": "Hold", "exitTime": 1}])");
    Game::Enemy::Node* fire = graph->GetBehaviour<Game::Enemy::DamagePlayerNode>();
    while (Current() != fire) runner.Step();
    const float firedAt = Platform::Time::time();
    ASSERT_EQ(bulletPool->CountInstances(), 1) << "the shot takes a pooled bullet";
    const Platform::Vector3 muzzle = view->BulletSpawnPosition();
    // The flight is measured level, at muzzle height, to where the player stood when the shot was
    // fired, at five units a second.
    const float flight = Platform::Vector3::Distance(muzzle, {0, muzzle.y, 3}) / 5;
    // Moved only once the bullet is out, so the aim and the flight time stay those of the old
    // place.
    if (c.leaves) playerView->SetPosition({6, 3});

    float landedAt = -1;
    float completedAt = -1;
    while ((landedAt < 0 || completedAt < 0) && Platform::Time::time() < firedAt + 2) {
      runner.Step();
      if (landedAt < 0 && bulletPool->CountInstances() == 0) landedAt = Platform::Time::time();
      if (completedAt < 0 && fire->IsCompleted()) completedAt = Platform::Time::time();
      // Checked after completedAt is set, so the step in which the node completes is exempt: the
      // hit falls in that one.
      if (completedAt < 0) {
        EXPECT_EQ(model->Health, 3) << "hurt before the bullet arrived";
      }
    }
    EXPECT_NEAR(completedAt - firedAt, flight, 1.0f / 60 + 1e-4f);
    EXPECT_EQ(landedAt, completedAt) << "the node waits exactly as long as its bullet flies";
    EXPECT_EQ(model->Health, c.health);
    runner.Step();
    EXPECT_EQ(Current(), graph->GetBehaviour<Game::Enemy::PathToNode>());
    Dismiss();
  }
}

}  // namespace
}  // namespace NodeTesting
