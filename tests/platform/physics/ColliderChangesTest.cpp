#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/World.h"
#include "PhysicsFixture.h"

using namespace Platform;

namespace {

class ColliderChangesTest : public PhysicsTesting::PhysicsFixture {
 protected:
  // The box a caller keeps answers for: 4 x 2 x 4 around (0, 1, 0).
  const Vector3 kMin{-2, 0, -2};
  const Vector3 kMax{2, 2, 2};
  // Masks have one bit per layer: this one matches the colliders made on layer 10, and kOthers
  // those on layer 9.
  static constexpr int kWalls = 1 << 10;
  static constexpr int kOthers = 1 << 9;
};

TEST_F(ColliderChangesTest, TellsEveryChangeAQueryInTheBoxCouldSeeAndNoOther) {
  // Near starts inside the box and far well outside it, both on layer 10. The ball is inside too
  // but on layer 9, so a query for walls has to pass over it.
  BoxCollider& near = Box("Near", {1, 1, 1}, {0.5f, 2, 0.5f}, 0, 10);
  BoxCollider& far = Box("Far", {30, 1, 0}, {0.5f, 2, 0.5f}, 0, 10);
  SphereCollider& ball = Sphere("Ball", {1.5f, 1, -1.5f}, 0.3f, 9);
  struct Case {
    const char* change;
    std::function<void()> make;
    int mask;
    bool seen;
  };
  // The cases run in order on the same colliders and each starts from what the last one left, so
  // they can't be shuffled. The ball is at x = 3.5 when it grows: radius 0.5 reaches to 3.0, still
  // outside the edge at 2, and radius 1.6 reaches to 1.9, inside it. Leaving the box or a layer
  // counts as well as entering, so the old state matters as much as the new. Near is destroyed
  // last because the earlier cases hold a reference to it.
  const Case cases[] = {
      {"nothing", [] {}, kWalls, false},
      {"a far wall moved further", [&] { far.transform().SetPosition({31, 1, 0}); }, kWalls, false},
      {"a far wall moved into the box", [&] { far.transform().SetPosition({2.1f, 1, 0}); }, kWalls, true},
      {"and out of it again", [&] { far.transform().SetPosition({30, 1, 0}); }, kWalls, true},
      {"a near wall moved", [&] { near.transform().SetPosition({1, 1, 1.2f}); }, kWalls, true},
      {"a near wall turned", [&] { near.transform().SetEulerAngles({0, 30, 0}); }, kWalls, true},
      {"a near wall resized where it stands", [&] { near.SetSize({0.5f, 2, 1}); }, kWalls, true},
      {"a near wall set to the same place", [&] { near.transform().SetPosition(near.transform().position()); }, kWalls,
       false},
      {"a near wall switched off", [&] { near.SetEnabled(false); }, kWalls, true},
      {"and on", [&] { near.SetEnabled(true); }, kWalls, true},
      {"a near wall's object switched off", [&] { near.sceneObject().SetActive(false); }, kWalls, true},
      {"and on", [&] { near.sceneObject().SetActive(true); }, kWalls, true},
      {"a near wall made a trigger", [&] { near.SetIsTrigger(true); }, kWalls, true},
      {"and solid", [&] { near.SetIsTrigger(false); }, kWalls, true},
      {"a near wall moved to another layer", [&] { near.sceneObject().SetLayer(9); }, kWalls, true},
      {"the same seen from that layer's side", [&] { near.sceneObject().SetLayer(10); }, kOthers, true},
      {"a ball of another layer moved", [&] { ball.transform().SetPosition({1.5f, 1, -1.2f}); }, kWalls, false},
      {"the same asked for its layer", [&] { ball.transform().SetPosition({1.5f, 1, -1.5f}); }, kOthers, true},
      {"a ball moved out of the box", [&] { ball.transform().SetPosition({3.5f, 1, 0}); }, kOthers, true},
      {"grown a little where it stands", [&] { ball.SetRadius(0.5f); }, kOthers, false},
      {"grown to reach into the box", [&] { ball.SetRadius(1.6f); }, kOthers, true},
      {"a wall added in the box", [&] { Box("Added", {-1, 1, -1}, {0.2f, 2, 0.2f}, 0, 10); }, kWalls, true},
      {"a wall added far away", [&] { Box("Added far", {-40, 1, -1}, {0.2f, 2, 0.2f}, 0, 10); }, kWalls, false},
      {"a wall destroyed", [&] { Destroy(near.sceneObject()); }, kWalls, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Noted before the change is made, so that the change falls after it.
    const uint64_t version = world.collidersVersion();
    c.make();
    runner.Step();
    EXPECT_EQ(world.CollidersChangedIn(kMin, kMax, c.mask, version), c.seen);
    // The mask covers every layer, yet nothing may be reported, because the version is the current
    // one.
    EXPECT_FALSE(world.CollidersChangedIn(kMin, kMax, ~0, world.collidersVersion())) << "nothing since now";
  }
}

TEST_F(ColliderChangesTest, ChangesTooManyOrTooOldToTellApartAreTold) {
  BoxCollider& far = Box("Far", {30, 1, 0}, {0.5f, 2, 0.5f}, 0, 10);
  // Before anybody asked no change is kept, so nothing can be told about what came before.
  far.transform().SetPosition({31, 1, 0});
  runner.Step();
  // The wall is nowhere near the box, but the answer is still yes: a needless new query costs less
  // than a stale result.
  EXPECT_TRUE(world.CollidersChangedIn(kMin, kMax, kWalls, 0));
  const uint64_t version = world.collidersVersion();
  for (int i = 0; i < 100; ++i) {
    // Each position differs from the last by 0.01, as setting the same place again would not count
    // as a change. Here x stays between 30 and 31, far from the box's edge at 2.
    far.transform().SetPosition({30 + 0.01f * static_cast<float>(i), 1, 0});
    // A sync after each move hands the world a hundred separate changes instead of one jump to the
    // final position.
    world.SyncTransforms();
  }
  EXPECT_FALSE(world.CollidersChangedIn(kMin, kMax, kWalls, version)) << "a hundred changes far away";
  for (int i = 0; i < 1000; ++i) {
    far.transform().SetPosition({30 + 0.01f * static_cast<float>(i), 1, 0});
    world.SyncTransforms();
  }
  // By now 1100 changes lie after the noted version and the oldest are no longer held, so the
  // answer turns to yes though none came near the box.
  EXPECT_TRUE(world.CollidersChangedIn(kMin, kMax, kWalls, version)) << "more far changes than are kept";
}

}  // namespace
