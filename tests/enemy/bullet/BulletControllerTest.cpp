/*
 * Flies bullets made by a played level's manager and checks their path, flight time and end. Each
 * test fires with CreateBullet, reads the newest bullet through LastBullet, keeps a Ref to its
 * view and then steps the clock. The view stays readable after the manager has dropped the bullet,
 * which is how the end position can still be checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cash/support/PlayedLevel.h"
#include "enemy/bullet/BulletController.h"
#include "enemy/bullet/BulletView.h"
#include "platform/scene/Ref.h"
#include "platform/time/Time.h"

namespace {

using Game::Config::GameParam;
using Platform::Vector2;
using Platform::Vector3;

class BulletControllerTest : public CashTesting::PlayedLevel {};

TEST_F(BulletControllerTest, TenUnitsAtSpeedFiveFlyTwoSecondsStraightAtMuzzleHeightWhicheverTheWay) {
  Config().ParamsMap[GameParam::BulletSpeed] = 5.0f;
  const Vector3 muzzle{1, 1.25f, -3};
  // Along x, along z and slanted, each ten units.
  const std::vector<Vector2> ways{{10, 0}, {0, 10}, {-6, -8}};
  std::vector<Platform::Ref<Game::Bullet::BulletView>> views;
  const float firedAt = Platform::Time::time();
  for (Vector2 way : ways) {
    // The target is a ground point, so way.y goes onto z: {-6, -8} aims from (1, -3) at (-5, -11),
    // ten units off, and 10 / 5 gives the two seconds.
    Manager().CreateBullet(muzzle, {muzzle.x + way.x, muzzle.z + way.y});
    EXPECT_FLOAT_EQ(LastBullet().flyTime(), 2);
    views.emplace_back(LastBullet().View());
  }
  // Taken with all three in flight and compared as a difference below, so the check does not
  // depend on what else the pool has out.
  const int out = BulletPool().CountInstances();
  while (Platform::Time::time() - firedAt < 2) {
    const float flown = Platform::Time::time() - firedAt;
    for (std::size_t i = 0; i < ways.size(); ++i) {
      ASSERT_TRUE(views[i]->sceneObject().activeSelf()) << flown;
      const Vector3 at = views[i]->transform().position();
      EXPECT_EQ(at.y, muzzle.y);
      // flown / 2 is the share of the flight done: after 0.5 s a quarter, which puts the first
      // bullet at x 1 + 2.5 = 3.5.
      const Vector3 expected = muzzle + Vector3{ways[i].x, 0, ways[i].y} * (flown / 2);
      EXPECT_LT(Vector3::Distance(at, expected), 1e-4f) << flown;
    }
    Step();
  }
  // The first tick at or after two seconds ends all three at their ends.
  EXPECT_EQ(BulletPool().CountInstances(), out - 3);
  EXPECT_TRUE(Manager().Bullets().empty());
  for (std::size_t i = 0; i < ways.size(); ++i) {
    EXPECT_FALSE(views[i]->sceneObject().activeSelf());
    EXPECT_LT(Vector3::Distance(views[i]->transform().position(), muzzle + Vector3{ways[i].x, 0, ways[i].y}), 1e-5f);
  }
}

TEST_F(BulletControllerTest, AFlightOfNoLengthEndsAtItsEndOnTheFirstTickAfterTheClockMoves) {
  const Vector3 muzzle{2, 1.25f, 1};
  Manager().CreateBullet(muzzle, {muzzle.x, muzzle.z});
  Platform::Ref<Game::Bullet::BulletView> view(LastBullet().View());
  EXPECT_EQ(LastBullet().flyTime(), 0);
  // A frozen clock (a pause) holds it where it is.
  Platform::Time::SetTimeScale(0);
  game->runner->StepFrames(3);
  EXPECT_TRUE(view->sceneObject().activeSelf());
  EXPECT_EQ(Manager().Bullets().size(), 1u);
  Platform::Time::SetTimeScale(1);
  Step();
  EXPECT_FALSE(view->sceneObject().activeSelf());
  EXPECT_TRUE(Manager().Bullets().empty());
  EXPECT_EQ(view->transform().position(), muzzle);
}

}  // namespace
