#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/World.h"
#include "PhysicsFixture.h"

using namespace Platform;

namespace {

class LineCastTest : public PhysicsTesting::PhysicsFixture {};

TEST_F(LineCastTest, IgnoresTheShapeHoldingItsStartButHitsTheNextOne) {
  Capsule("Enemy", {0, 0.9f, 0}, 0.4f, 1.8f);
  Box("Wall", {0, 1, 5}, {4, 2, 1});
  RaycastHit hit;
  ASSERT_TRUE(world.LineCast({0, 1, 0}, {0, 1, 10}, hit));
  EXPECT_EQ(NameOf(hit), "Wall");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);

  // From outside, the same capsule is met.
  ASSERT_TRUE(world.LineCast({0, 1, -5}, {0, 1, 10}, hit));
  EXPECT_EQ(NameOf(hit), "Enemy");
  EXPECT_NEAR(hit.distance, 4.6f, 1e-5f);
  // A start on a surface counts as inside: a ray leaving the wall's face does not meet the wall.
  EXPECT_FALSE(world.LineCast({0, 1, 5.5f}, {0, 1, 9}));
  // A line that ends inside a shape meets it where it enters (the attack test ends at the player).
  ASSERT_TRUE(world.LineCast({0, 1, 9}, {0, 1, 5}, hit));
  EXPECT_EQ(NameOf(hit), "Wall");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
  EXPECT_FALSE(world.LineCast({0, 1, 9}, {0, 1, 9})) << "a line of no length meets nothing";
}

TEST_F(LineCastTest, ReportsTheNearestHitWhateverTheOrderAndTriggersLikeOtherShapes) {
  Box("Far", {0, 0, 8}, {2, 2, 2});
  Box("Near", {0, 0, 4}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_EQ(NameOf(hit), "Near");
  ASSERT_TRUE(world.LineCast({0, 0, 20}, {0, 0, 0}, hit));
  EXPECT_EQ(NameOf(hit), "Far");

  SphereCollider& volume = Sphere("Volume", {0, 0, 1.5f}, 0.5f);
  volume.SetIsTrigger(true);
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_EQ(NameOf(hit), "Volume");
  EXPECT_TRUE(hit.collider->isTrigger());
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 0.9f})) << "the line stops short of every shape";
}

TEST_F(LineCastTest, SeesOnlyTheLayersOfItsMask) {
  Box("Wall", {0, 0, 6}, {2, 2, 1}, 0, 10);
  Box("Ghost", {0, 0, 3}, {2, 2, 1}, 0, LayerMask::kIgnoreRaycastLayer);
  Box("Player", {0, 0, 9}, {2, 2, 1}, 0, 8);
  struct Case {
    int mask;
    const char* expected;
  };
  const Case cases[] = {
      {LayerMask::kDefaultRaycastLayers, "Wall"},
      {LayerMask::kAllLayers, "Ghost"},
      {1 << 8, "Player"},
      {~(1 << 10) & LayerMask::kDefaultRaycastLayers, "Player"},
      {1 << 11, "nothing"},
      {0, "nothing"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    world.LineCast({0, 0, 0}, {0, 0, 20}, hit, c.mask);
    EXPECT_EQ(NameOf(hit), c.expected) << "mask " << std::hex << c.mask;
  }
  // The object's layer is read at the query: moving it between layers takes effect at once.
  scene.Find("Wall")->SetLayer(LayerMask::kIgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::LineCast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_EQ(NameOf(hit), "Player");
}

// Builds lines whose first contact with the solid is known by construction, with the solid turned
// to many headings (and tilted), and checks the reported distance against it.
TEST_F(LineCastTest, HitDistanceIsExactOnBoxesCapsulesAndSpheresAtAnyYaw) {
  const float yaws[] = {0, 7.5f, 33.3f, 45, 71, 90, 123.4f, 180, 251, 333.3f};
  const float pitches[] = {0, 21};
  const float length = 3.7f;
  Vector3 center(3, 1.2f, -2);
  BoxCollider& box = Box("Box", center, {1.2f, 2.2f, 0.7f});
  CapsuleCollider& capsule = Capsule("Capsule", center, 0.4f, 1.8f);
  SphereCollider& sphere = Sphere("Sphere", center, 0.65f);
  Collider* shapes[] = {&box, &capsule, &sphere};
  for (Collider* shape : shapes) shape->SetEnabled(false);

  auto check = [&](const char* what, const Quaternion& rotation, Vector3 localTarget, Vector3 localDirection) {
    Vector3 direction = rotation * localDirection.Normalized();
    Vector3 start = center + rotation * localTarget - direction * length;
    RaycastHit hit;
    ASSERT_TRUE(world.LineCast(start, start + direction * 6, hit)) << what;
    EXPECT_NEAR(hit.distance, length, 1e-4f) << what;
    EXPECT_NEAR(Vector3::Distance(hit.point, center + rotation * localTarget), 0, 1e-4f) << what;
  };

  for (float pitch : pitches) {
    for (float yaw : yaws) {
      Quaternion rotation = Quaternion::Euler(pitch, yaw, 0);
      for (Collider* shape : shapes) shape->transform().SetRotation(rotation);
      box.SetEnabled(true);
      // Through the -z face, slanting; and straight at a face and at an edge's neighbourhood.
      check("box face", rotation, {0.25f, -0.3f, -0.35f}, {0.3f, 0.2f, 1});
      check("box side", rotation, {0.6f, 0.9f, 0.1f}, {-1, -0.4f, 0.25f});
      check("box top", rotation, {-0.55f, 1.1f, 0.3f}, {0.1f, -1, 0});

      box.SetEnabled(false);
      capsule.SetEnabled(true);
      const float radius = 0.4f, halfSegment = 0.5f;
      for (float around : {40.0f, 200.0f}) {
        float a = around * Mathf::kDeg2Rad;
        Vector3 out(std::cos(a), 0, std::sin(a));
        check("capsule side", rotation, out * radius + Vector3(0, 0.2f, 0), Vector3(0, 0.3f, 0) - out);
        float tilt = 35 * Mathf::kDeg2Rad;
        Vector3 up(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
        check("capsule top cap", rotation, Vector3(0, halfSegment, 0) + up * radius, -up);
        check("capsule bottom cap", rotation, Vector3(0, -halfSegment, 0) - up * radius, up);
      }

      capsule.SetEnabled(false);
      sphere.SetEnabled(true);
      Vector3 out = Vector3(0.3f, 0.5f, -0.8f).Normalized();
      check("sphere", rotation, out * 0.65f, -out);
      sphere.SetEnabled(false);
    }
  }
}

TEST_F(LineCastTest, FollowsObjectsMovedSwitchedOffAndDestroyed) {
  BoxCollider& wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
  RaycastHit hit;
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  wall.transform().SetPosition({0, 0, 8});
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit)) << "moved by code, seen by the next query";
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  // Scale applies, a parent's too.
  SceneObject& group = scene.CreateObject("Group");
  wall.transform().SetParent(&group.transform());
  group.transform().SetLocalScale({1, 1, 3});
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 40}, hit));
  EXPECT_NEAR(hit.distance, 24 - 1.5f, 1e-4f);
  group.transform().SetLocalScale({1, 1, 1});

  wall.SetEnabled(false);
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 20}));
  wall.SetEnabled(true);
  EXPECT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}));
  group.SetActive(false);
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 20})) << "an inactive parent takes the wall out";
  group.SetActive(true);
  EXPECT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}));

  Destroy(group);
  EXPECT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20})) << "destruction waits for the end of the frame";
  runner.Step();
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 20}));
  EXPECT_EQ(world.colliderCount(), 0);
}

// A walker moved in the frame it is destroyed, and a newcomer made next (in its collider slot, and
// often in its freed memory), must each be found where they are or not at all; and so must the
// newcomer switched off, moved and switched on again.
TEST_F(LineCastTest, AWalkerMovedAsItIsDestroyedAndANewcomerAfterItAreFoundWhereTheyAre) {
  for (int i = 0; i < 10; ++i) Box("Wall", {30, 1, static_cast<float>(i) * 4}, {1, 2, 1});  // a gridded layer
  auto seenAt = [&](float z) {
    RaycastHit hit;
    return world.LineCast({-5, 0.9f, z}, {5, 0.9f, z}, hit) ? NameOf(hit) : std::string("nothing");
  };
  CapsuleCollider& walker = Capsule("Walker", {0, 0.9f, 5}, 0.4f, 1.8f);
  ASSERT_EQ(seenAt(5), "Walker");
  runner.Step();
  walker.transform().SetPosition({0, 0.9f, 10});
  ASSERT_EQ(seenAt(10), "Walker");
  walker.transform().SetPosition({0, 0.9f, 15});
  Destroy(walker.sceneObject());
  runner.Step();
  EXPECT_EQ(seenAt(15), "nothing");
  EXPECT_EQ(seenAt(10), "nothing");

  CapsuleCollider& newcomer = Capsule("Newcomer", {0, 0.9f, 20}, 0.4f, 1.8f);
  EXPECT_EQ(seenAt(20), "Newcomer");
  EXPECT_EQ(seenAt(15), "nothing");
  runner.Step();
  newcomer.SetEnabled(false);
  newcomer.transform().SetPosition({0, 0.9f, 25});
  EXPECT_EQ(seenAt(25), "nothing");
  runner.Step();
  newcomer.SetEnabled(true);
  EXPECT_EQ(seenAt(25), "Newcomer");
  EXPECT_EQ(seenAt(20), "nothing");
  EXPECT_TRUE(world.LineCast({25, 0.9f, 4}, {35, 0.9f, 4})) << "the walls' grid as it was";
}

// Walkers on a layer that no query asks about keep their leaves where they were until one does:
// then they must be found where they are, and not where they were, also after one was switched
// off (its slot reused on another layer) and one changed layers while it lagged behind.
// A sync passes over colliders whose transforms did not change since the last one, while walkers
// keep it busy: a still wall must still follow a move or turn two levels up, and its own layer.
TEST_F(LineCastTest, AStillColliderFollowsItsAncestorsAndItsLayerWhileOthersWalk) {
  SceneObject& top = scene.CreateObject("Top");
  SceneObject& middle = scene.CreateObject("Middle");
  middle.transform().SetParent(&top.transform());
  BoxCollider& wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
  wall.transform().SetParent(&middle.transform());
  CapsuleCollider& walker = Capsule("Walker", {10, 0.9f, -10}, 0.4f, 1.8f);
  float walked = -10;
  auto walk = [&] { walker.transform().SetPosition({10, 0.9f, walked += 0.1f}); };
  RaycastHit hit;
  walk();
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  walk();
  top.transform().SetPosition({0, 0, 3});
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit)) << "the grandparent moved";
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
  walk();
  ASSERT_TRUE(world.LineCast({0, 0, 0}, {0, 0, 20}, hit)) << "nothing of the wall's changed";
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  // A quarter turn about y carries the wall from (0, 0, 8) to (5, 0, 3), its long side along z.
  walk();
  top.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_FALSE(world.LineCast({0, 0, 0}, {0, 0, 20})) << "the grandparent turned";
  ASSERT_TRUE(world.LineCast({0, 0, 3}, {20, 0, 3}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  walk();
  wall.sceneObject().SetLayer(11);
  EXPECT_FALSE(world.LineCast({0, 0, 3}, {20, 0, 3}, 1 << 0)) << "its layer changed";
  EXPECT_TRUE(world.LineCast({0, 0, 3}, {20, 0, 3}, 1 << 11));
}

TEST_F(LineCastTest, WalkersOnALayerNobodyAsksAboutAreFoundWhereTheyAreOnceAskedAbout) {
  constexpr int kWalls = 1, kWalkers = 5, kOther = 6;
  Box("Wall", {0, 1, 30}, {60, 2, 1}, 0, kWalls);
  std::vector<CapsuleCollider*> walkers;
  for (int i = 0; i < 3; ++i) walkers.push_back(&Capsule("Walker", {static_cast<float>(i) * 4, 0.9f, 0}, 0.4f, 1.8f, 0, kWalkers));
  auto at = [](int walker, int frame) { return Vector3(static_cast<float>(walker) * 4, 0.9f, 0.25f * static_cast<float>(frame)); };
  int frame = 0;
  auto walk = [&](int frames) {
    for (int end = frame + frames; frame < end;) {
      ++frame;
      for (int i = 0; i < static_cast<int>(walkers.size()); ++i)
        if (walkers[i]) walkers[i]->transform().SetPosition(at(i, frame));
      runner.Step();
      ASSERT_TRUE(world.LineCast({-5, 0.9f, 0}, {-5, 0.9f, 40}, 1 << kWalls));  // only the walls are asked about
    }
  };
  // Where a walker is seen on a line across the walkers' path at height 0.9, or "nothing".
  auto across = [&](int mask, float z) {
    RaycastHit hit;
    world.LineCast({-3, 0.9f, z}, {20, 0.9f, z}, hit, mask);
    return hit.collider ? hit.collider->sceneObject().name() + "@" + std::to_string(static_cast<int>(std::lround(hit.point.x * 10)))
                        : std::string("nothing");
  };
  walk(40);  // each 10 m from where it started
  EXPECT_EQ(across(1 << kWalkers, 0), "nothing") << "a walker's old place";
  EXPECT_EQ(across(1 << kWalkers, 10), "Walker@-4");
  EXPECT_TRUE(world.OverlapBox(at(2, 40), {0.1f, 0.1f, 0.1f}, Quaternion::Identity(), 1 << kWalkers));
  EXPECT_FALSE(world.OverlapBox(at(2, 0), {0.1f, 0.1f, 0.1f}, Quaternion::Identity(), 1 << kWalkers));

  walk(4);  // at z = 11
  // The first walker leaves the world while it lags; a newcomer on another layer takes its slot and walks too.
  walkers[0]->SetEnabled(false);
  CapsuleCollider& newcomer = Capsule("Newcomer", {0, 0.9f, 20}, 0.4f, 1.8f, 0, kOther);
  walkers[0] = &newcomer;
  // The second changes layers while it lags.
  walkers[1]->sceneObject().SetLayer(kOther);
  walk(4);  // at z = 12
  EXPECT_EQ(across(1 << kWalkers, 12), "Walker@76") << "only the third is left on the walkers' layer";
  EXPECT_EQ(across(1 << kOther, 12), "Newcomer@-4");
  EXPECT_EQ(across(1 << kOther, 11), "nothing");
  walkers[2]->sceneObject().SetLayer(kOther);
  EXPECT_EQ(across(1 << kWalkers, 12), "nothing");
  EXPECT_EQ(across(LayerMask::kAllLayers, 12), "Newcomer@-4");
  // One leaves the world while it lags, its slot left empty.
  walk(1);
  walkers[1]->SetEnabled(false);
  walkers[1] = nullptr;
  EXPECT_EQ(across(1 << kOther, 12.25f), "Newcomer@-4");
  walkers[0]->SetEnabled(false);
  EXPECT_EQ(across(1 << kOther, 12.25f), "Walker@76");
}

// A layer of still walls is cast against (and box-tested) cell by cell on a grid; the same walls moved once
// are cast against through their tree. Both must give the same hit, whatever the segment: long
// and short, along an axis or along a cell's edge, vertical, starting or ending off the grid,
// grazing a corner; and the grid must follow walls added, switched off and destroyed, turned or
// not, round posts among them. A level's dozen walls are gridded as well as a large hall's hundreds.
class StillGridTest : public PhysicsTesting::PhysicsFixture, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Walls, StillGridTest, ::testing::Values(150, 12));

TEST_P(StillGridTest, FindsWhatTheirTreeFinds) {
  constexpr int kGridded = 3, kTree = 4;
  uint32_t seed = 7;
  auto random = [&seed](float low, float high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  std::vector<SceneObject*> gridded;
  auto wall = [&](const Vector3& at, const Vector3& size, float yaw) {
    gridded.push_back(&Box("Wall", at, size, yaw, kGridded).sceneObject());
    BoxCollider& twin = Box("Twin", at + Vector3(0, 1, 0), size, yaw, kTree);
    twin.transform().SetPosition(at);  // moved once: it lives in its layer's moving tree
  };
  Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, 0, kGridded);
  Box("Floor twin", {0, 0, 0}, {60, 1, 60}, 0, kTree).transform().SetPosition({0, -0.5f, 0});
  const float reach = GetParam() > 50 ? 28 : 8;
  for (int i = 0; i < GetParam(); ++i)
    wall({random(-reach, reach), 1, random(-reach, reach)}, {random(0.3f, 4), 2, random(0.3f, 4)}, i % 3 == 0 ? random(0, 90) : 0);
  for (int i = 0; i < 2; ++i) {
    const Vector3 at(random(-reach, reach), 1, random(-reach, reach));
    gridded.push_back(&Sphere("Post", at, 0.4f, kGridded).sceneObject());
    Sphere("Twin", at + Vector3(0, 1, 0), 0.4f, kTree).transform().SetPosition(at);
    gridded.push_back(&Capsule("Pillar", at + Vector3(1.5f, 0, 0), 0.3f, 2, 30, kGridded).sceneObject());
    Capsule("Twin", at + Vector3(1.5f, 1, 0), 0.3f, 2, 30, kTree).transform().SetPosition(at + Vector3(1.5f, 0, 0));
  }
  // Two walls at the same place: equal distances go to the one that came first, on both sides.
  wall({3, 1, 3}, {1, 2, 1}, 0);
  wall({3, 1, 3}, {1, 2, 1}, 0);

  auto compare = [&](const Vector3& from, const Vector3& to, const char* what) {
    RaycastHit viaGrid, viaTree;
    const bool gridHit = world.LineCast(from, to, viaGrid, 1 << kGridded);
    const bool treeHit = world.LineCast(from, to, viaTree, 1 << kTree);
    ASSERT_EQ(gridHit, treeHit) << what << " from " << from.x << "," << from.y << "," << from.z << " to " << to.x
                                << "," << to.y << "," << to.z;
    if (!gridHit) return;
    EXPECT_EQ(viaGrid.distance, viaTree.distance) << what;
    EXPECT_TRUE(viaGrid.normal == viaTree.normal) << what;
    // The twin of the wall hit: made right after it.
    EXPECT_EQ(viaGrid.collider->sceneObject().name() == "Floor", viaTree.collider->sceneObject().name() == "Floor twin")
        << what;
  };
  auto castAll = [&](const char* when) {
    for (int i = 0; i < 400; ++i) {
      const Vector3 from(random(-35, 35), random(0.1f, 1.9f), random(-35, 35));
      const float length = i % 4 == 0 ? random(20, 80) : random(0.5f, 6);
      const float heading = random(0, 6.2831853f);
      compare(from, from + Vector3(std::cos(heading), random(-0.2f, 0.1f), std::sin(heading)) * length, when);
    }
    for (float at = -30; at <= 30; at += 0.5f) {
      compare({at, 0.9f, -40}, {at, 0.9f, 40}, "along z");
      compare({-40, 0.9f, at}, {40, 0.9f, at}, "along x");
      compare({at, 5, at}, {at, -5, at}, "vertical");
      compare({at, 0.9f, -at}, {-at + 0.001f, 0.9f, at}, "diagonal");
    }
    compare({3, 0.9f, -10}, {3, 0.9f, 10}, "into the pair");
    // Box tests read the same cells.
    for (int i = 0; i < 300; ++i) {
      const Vector3 center(random(-32, 32), random(0.2f, 1.8f), random(-32, 32));
      const Vector3 half(random(0.05f, 3), 0.05f, random(0.05f, 3));
      const Quaternion turn = Quaternion::Euler(0, random(0, 360), 0);
      EXPECT_EQ(world.OverlapBox(center, half, turn, 1 << kGridded), world.OverlapBox(center, half, turn, 1 << kTree))
          << when << ": a box at " << center.x << "," << center.z;
    }
  };
  castAll("built");

  // Half the walls switched off or destroyed, new ones added.
  for (std::size_t i = 0; i < gridded.size(); i += 2) {
    if (i % 4 == 0)
      gridded[i]->SetActive(false);
    else
      Destroy(*gridded[i]);
  }
  // Their twins go the same way.
  int twin = 0;
  for (const auto& root : scene.rootObjects())
    if (root->name() == "Twin" && twin++ % 2 == 0) root->SetActive(false);
  runner.Step();
  for (int i = 0; i < 20; ++i) wall({random(-reach, reach), 1, random(-reach, reach)}, {random(0.3f, 4), 2, random(0.3f, 4)}, 0);
  castAll("changed");
}

// A box test of a gridded layer keeps what lies near the box, and the casts after it that stay
// inside test just that. Each case changes the world (or not) between the box test and the cast;
// the cast must give, bit for bit, what it gives after a box test far away has sent it back to
// walking the grid.
class GatheredCastTest;

struct GatheredCase {
  const char* name;
  int boxMask;
  int castMask;
  Vector3 to;  // the cast runs from the cone's apex at (0, 0.9, 0)
  const char* hits;
  std::function<void(GatheredCastTest&, std::vector<Collider*>&)> change;
};

void PrintTo(const GatheredCase& c, std::ostream* out) { *out << c.name; }

class GatheredCastTest : public PhysicsTesting::PhysicsFixture, public ::testing::WithParamInterface<GatheredCase> {
 public:
  // Walls and others are gridded; the few are too few for a grid and answered from their tree.
  static constexpr int kWalls = 1 << 10, kOthers = 1 << 11, kFew = 1 << 12;
  using PhysicsFixture::Box;
};

constexpr int kGatheredWalls = GatheredCastTest::kWalls, kGatheredOthers = GatheredCastTest::kOthers,
              kGatheredFew = GatheredCastTest::kFew;

// Names the colliders the cases reach for: 0 the first far wall, 1 "Inside", 2 "Walker", 3 the first
// far post, 4 "Few", 5 "Strider" (one of the few that walks).
const GatheredCase kGatheredCases[] = {
    {"InsideTheRegion", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "Inside", nullptr},
    {"ToTheBoxsCorner", kGatheredWalls, kGatheredWalls, {2.5f, 0.9f, 4.5f}, "Corner", nullptr},
    {"LeavingTheRegion", kGatheredWalls, kGatheredWalls, {0, 0.9f, 10}, "Beyond", nullptr},
    {"BehindTheApex", kGatheredWalls, kGatheredWalls, {-8, 0.9f, -8}, "Behind", nullptr},
    {"AnotherLayerNotGathered", kGatheredWalls, kGatheredWalls | kGatheredOthers, {-1, 0.9f, 2}, "Other", nullptr},
    {"BothLayersGathered", kGatheredWalls | kGatheredOthers, kGatheredOthers, {-1, 0.9f, 2}, "Other", nullptr},
    {"AWallAddedOnTheRay", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "Added",
     [](GatheredCastTest& f, std::vector<Collider*>&) {
       f.Box("Added", {0.5f, 1, 2}, {0.3f, 2, 0.3f}, 0, 10);
     }},
    {"TheWallOnTheRayMovedAway", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "nothing",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[1]->transform().SetPosition({9, 1, 9}); }},
    {"AFarWallMovedOntoTheRay", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "Far",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[0]->transform().SetPosition({0.4f, 1, 1.8f}); }},
    {"TheWallOnTheRaySwitchedOff", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "nothing",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[1]->SetEnabled(false); }},
    // Every wall after it in the grid moves down one place: a list kept from before would name the wrong ones.
    {"AFarWallSwitchedOffAndTheGridRebuilt", kGatheredWalls, kGatheredWalls, {1, 0.9f, 4.5f}, "Inside",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[0]->SetEnabled(false); }},
    {"AWalkerStepsOntoTheRay", kGatheredWalls, kGatheredWalls, {-2, 0.9f, 4.5f}, "Walker",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[2]->transform().SetPosition({-1, 0.9f, 2.25f}); }},
    {"ALayerAnsweredFromItsTree", kGatheredWalls | kGatheredFew, kGatheredFew, {-2.5f, 0.9f, 4.5f}, "Few", nullptr},
    {"ALayerOfTheFewNotGathered", kGatheredWalls, kGatheredWalls | kGatheredFew, {-2.5f, 0.9f, 4.5f}, "Few", nullptr},
    {"OneOfTheFewMovedOffTheRay", kGatheredWalls | kGatheredFew, kGatheredWalls | kGatheredFew, {-2.5f, 0.9f, 4.5f},
     "nothing", [](GatheredCastTest&, std::vector<Collider*>& c) { c[4]->transform().SetPosition({-9, 1, -2}); }},
    {"AWalkerOfTheFewSteppedOntoTheRay", kGatheredWalls | kGatheredFew, kGatheredWalls | kGatheredFew,
     {2, 0.9f, 4.5f}, "Strider",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[5]->transform().SetPosition({0.444f, 0.9f, 1}); }},
    {"AWalkerOfTheFewMovedElsewhere", kGatheredWalls | kGatheredFew, kGatheredWalls | kGatheredFew,
     {1, 0.9f, 4.5f}, "Inside",
     [](GatheredCastTest&, std::vector<Collider*>& c) { c[5]->transform().SetPosition({-12, 0.9f, -12}); }},
    {"AFarPostGrownOntoTheRay", kGatheredWalls, kGatheredWalls, {-2.5f, 0.9f, 4.5f}, "Post",
     [](GatheredCastTest&, std::vector<Collider*>& c) { static_cast<SphereCollider*>(c[3])->SetRadius(9.5f); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, GatheredCastTest, ::testing::ValuesIn(kGatheredCases),
                         [](const ::testing::TestParamInfo<GatheredCase>& param) { return std::string(param.param.name); });

TEST_P(GatheredCastTest, AnswersAsAFreshWalkDoes) {
  const GatheredCase& c = GetParam();
  std::vector<Collider*> named;
  // Far walls first, so that they come before the near ones in the grid.
  for (int i = 0; i < 10; ++i) {
    BoxCollider& far = Box("Far", {20 + 3.0f * static_cast<float>(i), 1, 20}, {1, 2, 1}, 0, 10);
    if (i == 0) named.push_back(&far);
    Box("Far other", {-20 - 3.0f * static_cast<float>(i), 1, 20}, {1, 2, 1}, 0, 11);
  }
  named.push_back(&Box("Inside", {0.7f, 1, 3}, {0.5f, 2, 0.5f}, 30, 10));
  CapsuleCollider& walker = Capsule("Walker", {-8, 0.9f, 8}, 0.4f, 1.8f, 0, 10);
  walker.transform().SetPosition({-9, 0.9f, 8});  // moved once: it walks
  named.push_back(&walker);
  named.push_back(&Sphere("Post", {-9, 1, 10}, 0.4f, 10));
  named.push_back(&Box("Few", {-2, 1, 3.6f}, {0.3f, 2, 0.3f}, 0, 12));
  CapsuleCollider& strider = Capsule("Strider", {12, 0.9f, -12}, 0.3f, 1.8f, 0, 12);
  strider.transform().SetPosition({12, 0.9f, -11});
  named.push_back(&strider);
  Box("Corner", {2.3f, 1, 4.3f}, {0.3f, 2, 0.3f}, 0, 10);
  Box("Beyond", {0, 1, 7}, {6, 2, 0.5f}, 0, 10);
  Box("Behind", {-6, 1, -6}, {1, 2, 1}, 0, 10);
  Box("Other", {-1, 1, 2}, {0.5f, 2, 0.5f}, 0, 11);
  Floor().sceneObject().SetLayer(10);
  runner.Step();

  const Vector3 from(0, 0.9f, 0);
  // An earlier box test of both layers elsewhere: one of fewer layers after it must not leave the
  // other layer's list looking kept.
  world.OverlapBox({-20, 0.9f, 20}, {2.5f, 0.05f, 2.25f}, Quaternion::Identity(), kWalls | kOthers | kFew);
  // The guard cone's box: 5 m wide, 4.5 m deep in front of the apex.
  world.OverlapBox({0, 0.9f, 2.25f}, {2.5f, 0.05f, 2.25f}, Quaternion::Identity(), c.boxMask);
  if (c.change) c.change(*this, named);
  RaycastHit kept, fresh;
  const bool keptHit = world.LineCast(from, c.to, kept, c.castMask);
  // A smaller box test about the ray's middle is answered from what was kept too.
  const Vector3 middle = (from + c.to) * 0.5f, small(0.3f, 0.05f, 0.3f);
  const bool keptTouch = world.OverlapBox(middle, small, Quaternion::Identity(), c.castMask);
  world.OverlapBox({40, 0.9f, 40}, {1, 1, 1}, Quaternion::Identity(), kWalls | kOthers | kFew);
  const bool freshHit = world.LineCast(from, c.to, fresh, c.castMask);
  world.OverlapBox({40, 0.9f, 40}, {1, 1, 1}, Quaternion::Identity(), kWalls | kOthers | kFew);
  EXPECT_EQ(keptTouch, world.OverlapBox(middle, small, Quaternion::Identity(), c.castMask));
  EXPECT_EQ(NameOf(kept), c.hits);
  ASSERT_EQ(keptHit, freshHit);
  EXPECT_EQ(kept.collider, fresh.collider);
  EXPECT_EQ(std::memcmp(&kept.point, &fresh.point, sizeof kept.point), 0);
  EXPECT_EQ(std::memcmp(&kept.normal, &fresh.normal, sizeof kept.normal), 0);
  EXPECT_EQ(std::memcmp(&kept.distance, &fresh.distance, sizeof kept.distance), 0);
}

}  // namespace
