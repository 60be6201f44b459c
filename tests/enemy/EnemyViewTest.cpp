/*
 * Takes a guard made from the real prefab through loading, patrol, sighting, attack, search and
 * death. The tests that read the view call Place first, then steer the guard by moving the player,
 * changing his health or calling SetSeePlayer, and step frames to let the guard react. Results are
 * read from the view's seePlayer and playerEscape flags, which tell attack from search and must
 * not both be set, and from its nav values, agent, animator and cone colour. Hits are counted as
 * health lost by the player's model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy/EnemyView.h"
#include "enemy/RagdollRig.h"
#include "enemy/bullet/BulletFromTo.h"
#include "enemy/nodes/support/GuardScene.h"
#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "services/GameplayAnalytics.h"

namespace Game::Enemy {
namespace {

// One guard of the real prefab at the origin facing +Z on an open floor, with the level's model on
// the HUD so that its sightings count; the player stands far away unless a test brings him in.
class EnemyViewTest : public NodeTesting::GuardScene {
 protected:
  EnemyViewTest() {
    BuildFloor();
    hud->player = model;
    // A hit costs one point, so a thousand keeps the player alive through the attack test, where
    // lost health is the count of hits.
    model->Health = 1000;
  }

  // A guard with no routine of its own, started by the level or not.
  void Place(bool live = true) {
    Guard(Routine(R"("states": [{"name": "Idle"}])"), {}, 0, live);
    runner.Step();
  }
  Platform::Transform& Waypoint(Platform::Vector3 at) {
    Platform::SceneObject& point = level->CreateObject("Waypoint");
    point.transform().SetPosition(at);
    return point.transform();
  }
  Platform::Color Cone() const { return view->radar()->GetComponent<Platform::MeshRenderer>()->material().color; }
  float Distance(const Platform::Transform& to) const {
    return Platform::Vector3::Distance(view->transform().position(), to.position());
  }
  // Counts the bullets that exist at this moment, not the shots fired so far, so it is read right
  // after the first shot.
  int Shots() const { return static_cast<int>(Platform::FindAll<Bullet::BulletFromTo>().size()); }
};

// The set text of a row becomes the EnemyView overrides of a guard nested in a level, and an empty
// fault marks the row that must load. The guard is the second child of the first object, hence
// /objects/0/children/1 in the expected message; the first child is the post that @Level/Post
// refers to.
TEST_F(EnemyViewTest, ALevelWhoseGuardLacksWhatHeNeedsIsRefusedWithThePlaceAndTheFault) {
  const struct {
    const char* set;
    const char* fault;
  } cases[] = {
      {R"({"nav": {"navPoints": ["@Level/Post"]}})", ""},
      {R"({"_radar": null})", "/objects/0/children/1/set/EnemyView: _radar is not set"},
      {R"({"_bulletSpawn": null})", "_bulletSpawn is not set"},
      {R"({"_animator": null})", "_animator is not set"},
      {R"({"nav": {"navPoints": ["@Level/Post", null]}})", "nav.navPoints[1] names no waypoint"},
      {R"({"nav": {"navPoints": ["@Level/Post"], "currentNavPoint": 1}})", "nav.currentNavPoint 1 is not one of the 1 waypoints"},
      {R"({"attackSpeed": -0.1})", "attackSpeed is negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    std::string error;
    Platform::SceneObject* loaded = Platform::SceneLoader(engine).LoadPrefab(
        "levels/test.json",
        std::string(R"({"objects": [{"name": "Level", "children": [{"name": "Post", "position": [0, 0, 4]},
          {"prefab": "prefabs/guard.json", "name": "Guard", "set": {"EnemyView": )") + c.set + "}}]}]}",
        engine.assets().templates(), error);
    if (*c.fault == 0) {
      EXPECT_NE(loaded, nullptr) << error;
    } else {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
      // A search backwards from position 0 can match only at the very start, so the message has to
      // begin with the file's name.
      EXPECT_EQ(error.rfind("levels/test.json: ", 0), 0u) << error;
    }
  }
}

TEST_F(EnemyViewTest, APatrolWalksItsWaypointsAtHalfSpeedPausingWithinReachAndWraps) {
  // With two waypoints the index must go 0, 1, 0; with one, the next waypoint is the same one and
  // the index stays at 0.
  for (int points : {2, 1}) {
    SCOPED_TRACE(std::to_string(points) + " waypoints");
    Place();
    std::vector<Platform::Transform*> route = {&Waypoint({0, 0, 4}), &Waypoint({3, 0, 4})};
    route.resize(static_cast<std::size_t>(points));
    for (auto* point : route) view->nav.navPoints.emplace_back(point);
    // Read before the guard has a waypoint, so this is the full speed against which the patrol's
    // half is measured.
    const float running = view->agent()->speed();

    // Walks to the first, stands a second within reach, then heads for the next (or the same).
    float reachedAt = -1;
    // Stops at the first frame within 0.3 of the waypoint; the limit of 600 frames keeps a guard
    // who does not move from hanging the test.
    for (int frame = 0; frame < 600 && view->nav.currentNavPoint == 0 && reachedAt < 0; ++frame) {
      runner.Step();
      if (Distance(*route[0]) < 0.3f) reachedAt = Platform::Time::time();
    }
    ASSERT_GT(reachedAt, 0) << "the first waypoint is reached";
    runner.Step();
    EXPECT_FLOAT_EQ(view->agent()->speed(), running * 0.5f);
    EXPECT_FLOAT_EQ(view->nav.requiredAnimParam, 0);
    const float pause = view->nav.pauseBetweenNavPoints;
    // With one waypoint the index does not change, so the time limit is what ends this loop. The
    // index must hold until 0.02 seconds before the pause is over, and the loop runs 0.1 seconds
    // past it; both margins are longer than a frame of 1/60 second.
    while (view->nav.currentNavPoint == 0 && Platform::Time::time() < reachedAt + pause + 0.1f) {
      runner.Step();
      if (Platform::Time::time() < reachedAt + pause - 0.02f) {
        EXPECT_EQ(view->nav.currentNavPoint, 0);
      }
    }
    if (points == 1) {
      EXPECT_EQ(view->nav.currentNavPoint, 0) << "the one waypoint again";
      runner.StepFrames(90);
      EXPECT_LT(Distance(*route[0]), 0.3f) << "and he stands there " << view->transform().position().y;
      EXPECT_EQ(view->nav.requiredAnimParam, 0);
    } else {
      EXPECT_EQ(view->nav.currentNavPoint, 1);
      runner.StepFrames(10);
      EXPECT_FLOAT_EQ(view->nav.requiredAnimParam, 0.5f) << "walking on";
      // Returning from the lambda stops the walk in the very frame in which the index is 0 again,
      // so the distance check below still finds the guard beside the second waypoint.
      ASSERT_TRUE([&] {
        for (int frame = 0; frame < 600; ++frame, runner.Step())
          if (view->nav.currentNavPoint == 0) return true;
        return false;
      }()) << "after the last waypoint the first again";
      EXPECT_LT(Distance(*route[1]), 0.3f);
    }
    Dismiss();
  }
}

TEST_F(EnemyViewTest, ASightingCountsOnlyForALivingPlayerAndTheDisguiseHidesOnlyFromAGuardNotWatching) {
  const struct {
    const char* name;
    bool watching, plant;
    int health;
    bool seen;
    bool seeing, searching;
  } cases[] = {
      {"a sighting", false, false, 3, true, true, false},
      {"a sighting of a dead player", false, false, 0, true, false, false},
      {"a plant unnoticed", false, true, 3, true, false, false},
      {"a plant still watched", true, true, 3, true, true, false},
      {"lost from sight", true, false, 3, false, false, true},
      {"watched until he dies", true, false, 0, true, false, true},
      {"nothing to lose", false, false, 3, false, false, false},
  };
  playerView->SetPosition({1, 2});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard is placed without being started, and the row makes the sighting itself through
    // SetSeePlayer.
    Place(false);
    // A row that begins with the guard watching needs a living, undisguised player for that first
    // sighting, or it would not count. The row's own health and disguise are therefore applied
    // only after it.
    model->Health = 3;
    playerView->SetIsPlant(false);
    if (c.watching) view->SetSeePlayer(true);
    model->Health = c.health;
    playerView->SetIsPlant(c.plant);
    view->SetSeePlayer(c.seen);
    EXPECT_EQ(view->seePlayer(), c.seeing);
    // A search follows only when the guard had been watching: losing sight of the player or seeing
    // him die starts it, while the same events mean nothing to a guard who had not noticed him.
    EXPECT_EQ(view->playerEscape(), c.searching);
    EXPECT_FALSE(view->seePlayer() && view->playerEscape());
    const Platform::Color cone = Cone();
    // Alpha is left out of the comparison because the cone's alarm pulses it.
    EXPECT_EQ(Platform::Vector3(cone.r, cone.g, cone.b), c.seeing ? Platform::Vector3(1, 0, 0) : Platform::Vector3(1, 1, 1));
    if (c.seeing) {
      // The player's position has two coordinates, x and z on the floor, so {1, 2} is remembered
      // as (1, 0, 2).
      EXPECT_EQ(view->lastPlayerPosition(), Platform::Vector3(1, 0, 2));
    }
    Platform::Destroy(view->sceneObject());
    runner.Step();
  }
  playerView->SetIsPlant(false);
}

// The prefab's guard: the first shot alertDelay after the sighting, then one every attackSpeed.
TEST_F(EnemyViewTest, AWatchingGuardStandsTurnsToThePlayerAndShootsAfterHisAlertAtHisInterval) {
  Place();
  playerView->SetPosition({0.5f, 3});
  // The two times must be well above the timing tolerance of a few frames, or the checks below
  // could not tell a delay from none.
  ASSERT_GE(view->alertDelay, 0.5f);
  ASSERT_GE(view->attackSpeed, 0.5f);
  const float start = Platform::Time::time();
  ASSERT_TRUE([&] {
    for (int frame = 0; frame < 60; ++frame, runner.Step())
      if (model->Health < 1000) return true;
    return false;
  }()) << "the first shot comes after the alert";
  // Two and a half frames, about 0.042 seconds, leave room for the cone, which looks on every
  // other frame and so may notice the player late.
  EXPECT_NEAR(Platform::Time::time() - start, view->alertDelay, 2.5f / 60);
  EXPECT_TRUE(view->agent()->isStopped());
  EXPECT_EQ(Shots(), 1);
  ASSERT_NE(view->sceneObject().transform().Find("Muzzle"), nullptr);
  EXPECT_EQ(view->transform().Find("Muzzle")->childCount(), 1) << "the shot's flash at the muzzle";

  for (int shot = 0; shot < 3; ++shot) {
    const int before = model->Health;
    // The interval is in seconds and is rounded to whole frames at 60 a second; 0.5 would be 30
    // frames.
    runner.StepFrames(static_cast<int>(std::lround(view->attackSpeed * 60)));
    EXPECT_EQ(before - model->Health, 1) << "one hit per interval";
  }
  // A yaw of zero faces +Z, so x comes first in atan2: a player at x 0.5 and z 3 is at about 9.5
  // degrees.
  const float heading = std::atan2(0.5f, 3.0f) * 57.29578f;
  EXPECT_NEAR(view->Rotation(), heading, 1) << "turned to face him";
  EXPECT_TRUE(view->animator()->GetCurrentStateInfo(0).IsName("Attack"));
}

TEST_F(EnemyViewTest, AnAttackerWhoseTargetDropsBelowOneHealthReturnsToPatrolInThatFrame) {
  Place();
  playerView->SetPosition({0, 3});
  runner.StepFrames(3);
  ASSERT_TRUE(view->seePlayer());
  model->Health = 0;
  runner.Step();
  EXPECT_FALSE(view->seePlayer());
  EXPECT_FALSE(view->playerEscape()) << "forgotten, not searched for";
  EXPECT_EQ(model->Health, 0) << "no shot at a dead player";
  runner.StepFrames(30);
  EXPECT_FALSE(view->seePlayer() || view->playerEscape()) << "a dead player's sighting does not count";
}

TEST_F(EnemyViewTest, ASearchRunsToTheLastSightingLingersASecondThenPatrols) {
  Place();
  const float running = view->agent()->speed();
  Platform::Transform& post = Waypoint({0, 0, -2});
  view->nav.navPoints.emplace_back(&post);
  runner.StepFrames(60);
  // The post lies behind the starting position, so by now the guard may face another way. The
  // player is put 2.5 units along the current heading, where the cone can find him, and slightly
  // to one side.
  const Platform::Vector3 ahead = view->transform().position() + view->transform().forward() * 2.5f;
  playerView->SetPosition({ahead.x + 0.2f, ahead.z});
  runner.StepFrames(3);
  ASSERT_TRUE(view->seePlayer());
  // Saved before the player jumps away, because the search must go to this spot and not to where
  // he is now.
  const Platform::Vector3 seenAt = view->lastPlayerPosition();
  playerView->SetPosition({30, 30});
  runner.Step();
  ASSERT_TRUE(view->playerEscape());
  runner.StepFrames(5);
  EXPECT_FLOAT_EQ(view->agent()->speed(), running);
  EXPECT_FALSE(view->agent()->isStopped());
  EXPECT_EQ(view->agent()->destination(), seenAt);
  EXPECT_FLOAT_EQ(view->nav.requiredAnimParam, 1) << "running";

  float arrivedAt = -1;
  for (int frame = 0; frame < 600 && view->playerEscape(); ++frame) {
    runner.Step();
    // Notes only the first frame within one unit of the spot; the time from then until the loop
    // ends is how long the guard lingered.
    if (arrivedAt < 0 && Platform::Vector3::Distance(view->transform().position(), seenAt) <= 1)
      arrivedAt = Platform::Time::time();
  }
  ASSERT_GT(arrivedAt, 0);
  EXPECT_FALSE(view->playerEscape());
  EXPECT_NEAR(Platform::Time::time() - arrivedAt, 1, 0.05f) << "lingers a second";
  runner.StepFrames(5);
  EXPECT_EQ(view->agent()->destination(), post.position()) << "back to the patrol";
}

TEST_F(EnemyViewTest, TheAnimationSpeedValueFollowsItsTargetNeverPassingItNorGoingBelowZero) {
  // In the last row one frame could move the value by 5/60, about 0.083, while the gap is 0.01, so
  // it must stop at the target. The row from -0.4 to 0 must stand at zero after its first frame.
  const struct {
    float from, to, multiplier;
  } cases[] = {{0, 0.5f, 1}, {0, 1, 3}, {1, 0, 2}, {0.5f, 0.5f, 1}, {-0.4f, 0, 1}, {0.2f, 0.21f, 5}};
  Place(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    view->nav.animMultiplyer = c.multiplier;
    view->nav.currentAnimParam = c.from;
    view->nav.requiredAnimParam = c.to;
    float last = c.from;
    // The time needed is the gap divided by the multiplier: from 0 to 0.5 at 1 it is half a
    // second, 30 frames, and one more is added. A gap of zero still runs one frame.
    const int frames = static_cast<int>(std::ceil(std::fabs(c.to - c.from) / c.multiplier * 60)) + 1;
    for (int frame = 0; frame < frames; ++frame) {
      runner.Step();
      const float now = view->nav.currentAnimParam;
      EXPECT_GE(now, 0);
      EXPECT_LE(std::fabs(now - c.to), std::fabs(last - c.to) + 1e-6f) << "never away from the target";
      if (c.from <= c.to) {
        EXPECT_LE(now, c.to);
      } else {
        EXPECT_GE(now, c.to);
      }
      EXPECT_FLOAT_EQ(view->animator()->GetFloat("speed"), now);
      last = now;
    }
    EXPECT_FLOAT_EQ(view->nav.currentAnimParam, c.to) << "reached within its time";
  }
}

TEST_F(EnemyViewTest, TheKillIsCountedOnceAndLeavesARagdollPushedAwayFromThePlayer) {
  Platform::SceneObject& floor = level->CreateObject("Floor");
  // The box is 0.2 thick and centred at -0.1, so its top is at height zero, where the falling
  // ragdoll has to come to rest.
  floor.AddComponent<Platform::BoxCollider>().SetSize({40, 0.2f, 40});
  floor.transform().SetPosition({0, -0.1f, 0});
  Place();
  playerView->SetPosition({0, -2});
  runner.Step();
  auto& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  // The analytics instance is shared beyond this test, so the count is compared with its value
  // before the kill.
  const int killed = analytics.enemiesKilledOnLevel;
  // This reference turns false when the guard's object goes, which a plain pointer could not show.
  Platform::Ref<Platform::SceneObject> guard(view->sceneObject());
  const Platform::Vector3 at = view->transform().position();

  enemy->StopAndDie();
  EXPECT_FALSE(view->alive());
  EXPECT_TRUE(view->IsDied());
  EXPECT_FALSE(view->radar()->sceneObject().activeSelf());
  EXPECT_FALSE(view->GetComponent<Platform::Collider>()->enabled());
  EXPECT_FALSE(view->agent()->enabled());
  EXPECT_FALSE(view->GetComponent<EnemyVisualizer>()->alive);
  EXPECT_TRUE(view->GetComponent<EnemyVisualizer>()->IsVisible()) << "the dead are shown";
  manager->Kill(*enemy);
  EXPECT_EQ(analytics.enemiesKilledOnLevel, killed + 1) << "two death steps, one kill";

  RagdollRig* ragdoll = levelView->sceneObject().GetComponentInChildren<RagdollRig>();
  ASSERT_NE(ragdoll, nullptr) << "under the level's layout";
  EXPECT_EQ(ragdoll->transform().position(), at + Platform::Vector3(0, 0.1f, 0));
  runner.Step();
  EXPECT_FALSE(guard) << "the guard's own object is gone";
  StepGameSeconds(1);
  // The player stands at z -2, behind the guard, so the push is towards +Z; after one second the
  // torso must have moved between 1 and 5 units that way.
  const Platform::Vector3 torso = ragdoll->centerRig->transform().position();
  EXPECT_GT(torso.z, at.z + 1) << "away from the player behind him";
  EXPECT_LT(torso.z, at.z + 5) << "a fall, not a flight across the room";
  EXPECT_LT(std::fabs(torso.x), 1);
  EXPECT_LT(torso.y, 0.6f) << "lying on the floor";
  EXPECT_GT(torso.y, 0);
}

}  // namespace
}  // namespace Game::Enemy
