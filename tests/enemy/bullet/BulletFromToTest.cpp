/*
 * Steps a BulletFromTo on a bare scene and checks that its x neither falls back nor passes the
 * end, and that the object goes after a time that depends on its speed.
 */
#include <gtest/gtest.h>

#include "enemy/bullet/BulletFromTo.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::Bullet {
namespace {

TEST(BulletFromToTest, AShotClosesInOnItsEndAndGoesWhenItsProgressReachesAHalf) {
  // lives is 0.5 / speed in seconds: at speed 2, progress reaches a half after 0.25 s.
  const struct {
    float speed, lives;
  } cases[] = {{1, 0.5f}, {2, 0.25f}, {0.5f, 1}};
  Platform::HeadlessRunner runner;
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Level");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Platform::SceneObject& object = scene.CreateObject("Shot");
    object.transform().SetPosition({0, 1.5f, 0});
    auto& shot = object.AddComponent<BulletFromTo>();
    shot.speed = c.speed;
    shot.endPos = {10, 0, 0};
    Platform::Ref<Platform::SceneObject> alive(object);
    const float firedAt = Platform::Time::time();
    float lastX = 0;
    // Two seconds is twice the longest life, so a shot that stays fails the check below instead of
    // hanging the loop.
    while (alive && Platform::Time::time() < firedAt + 2) {
      runner.Step();
      // The step may have ended the shot, so the Ref is asked again before its transform is read.
      if (!alive) break;
      const float x = alive->transform().position().x;
      EXPECT_LE(x, 10) << "never past its end";
      EXPECT_GE(x, lastX);
      lastX = x;
    }
    EXPECT_FALSE(alive);
    EXPECT_NEAR(Platform::Time::time() - firedAt, c.lives, 1.0f / 60 + 1e-4f);
  }
}

}  // namespace
}  // namespace Game::Bullet
