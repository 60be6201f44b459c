/*
 * Checks the guard's sight cone: the shape of its mesh, how obstacles cut it, when it sees the
 * player and how seldom the mesh is sent again. Tests place boxes and a player, call Update, which
 * runs two frames because a cone works on one of any two, and then read the mesh or ask
 * IsRaycastPlayer. ExpectRim describes the rim as a share of full length for each ray, with 1 for
 * an uncut ray, and the mesh's version shows whether it was rebuilt. A derived fixture compares
 * answers the cone has kept with fresh casts by turning off a switch shared by all cones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "enemy/EnemyComponents.h"
#include "enemy/RadarView.h"
#include "platform/content/AssetStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/TempAssets.h"

namespace Game {
namespace {

using Platform::Vector2;
using Platform::Vector3;

// The layer numbers here, in the guard's prefab and in Box must agree with the names written to
// build.json: 8 player, 9 enemy, 10 wall.
constexpr int kPlayerLayer = 8;
constexpr int kPlayerMask = 1 << kPlayerLayer;

// A guard as the level builds one: its own capsule, and the cone half a unit up on a child, inside
// that capsule, with the calm material of the look (white, alpha 0.35, the cone gradient).
constexpr const char* kGuard = R"({"objects": [{"name": "Guard", "layer": 9, "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
  "children": [{"name": "Cone", "layer": 9, "position": [0, 0.5, 0], "components": [
    {"type": "MeshFilter"},
    {"type": "MeshRenderer", "materials": [
      {"color": [1, 1, 1, 0.35], "texture": "generated:cone", "lit": false, "transparent": true}]},
    {"type": "RadarView", "_meshFilter": "@Guard/Cone:MeshFilter", "_meshRenderer": "@Guard/Cone:MeshRenderer",
     "_size": [2.5, 4.5]}]}]}]})";

// The far rim of ray k (1 to 9) of the default cone, in the cone's plane, scaled towards the apex.
Vector3 Rim(int k, float share = 1) {
  // Ray 1 ends at x -2.5, ray 5 at 0 and ray 9 at 2.5, all at z 4.5. A share shortens both
  // coordinates, so ray 9 at 0.5 ends at (1.25, 2.25).
  return Vector3(2.5f * (-1.0f + 0.25f * static_cast<float>(k - 1)), 0, 4.5f) * share;
}

class RadarViewTest : public ::testing::Test {
 protected:
  RadarViewTest() {
    assets.Write("build.json", R"({"scenes": ["level.json"], "layers": {"8": "Player", "9": "Enemy", "10": "Wall"}})");
    assets.Write("prefabs/guard.json", kGuard);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Platform::RegisterRenderComponents(engine().registry());
    Platform::RegisterPhysicsComponents(engine().registry());
    RegisterEnemyComponents(engine().registry());
    EXPECT_TRUE(engine().LoadBuildList());
    Platform::PhysicsWorld::Of(engine());
    scene = &engine().CreateEmptyScene("Level");
    // The floor's top is at height zero, half a unit below the cone, so the level rays do not meet
    // it.
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }

  Platform::Engine& engine() { return runner->engine(); }

  // A guard at `position` facing `yaw`; its cone.
  RadarView& Guard(const Vector3& position = {}, float yaw = 0) {
    std::string error;
    Platform::SceneObject* prefab = engine().assets().Prefab("prefabs/guard.json", error);
    EXPECT_NE(prefab, nullptr) << error;
    Platform::SceneObject& guard = Platform::Instantiate(*prefab);
    guard.transform().SetPosition(position);
    guard.transform().SetEulerAngles({0, yaw, 0});
    // Callers get the cone on the child object; they reach the guard itself through the
    // transform's root.
    return *guard.transform().Find("Cone")->sceneObject().GetComponent<RadarView>();
  }
  Platform::SceneObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                             int layer = 10) {
    Platform::SceneObject& object = scene->CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.AddComponent<Platform::BoxCollider>().SetSize(size);
    return object;
  }
  // A wall across the whole cone whose near face is at z = `face`.
  Platform::SceneObject& Wall(float face, float x = 0) { return Box("Wall", {x, 1, face + 0.1f}, {200, 2, 0.2f}); }
  // The capsule is 1.8 high, so the tests place the player at a height of 0.9, half of that.
  Platform::SceneObject& Player(const Vector3& at, float radius = 0.3f) {
    Platform::SceneObject& player = scene->CreateObject("Player");
    player.SetLayer(kPlayerLayer);
    player.transform().SetPosition(at);
    auto& capsule = player.AddComponent<Platform::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(1.8f);
    return player;
  }

  // Every cone works on one of any two frames in a row.
  void Update() { runner->StepFrames(2); }

  static void ExpectRim(const RadarView& cone, const std::vector<float>& shares) {
    const auto& vertices = cone.mesh()->vertices();
    const auto& uv = cone.mesh()->uv();
    // The apex and nine rim points make ten. A wrong count ends the check here, before the loop
    // indexes the vertices.
    ASSERT_EQ(vertices.size(), 10u);
    EXPECT_EQ(vertices[0], Vector3(0, 0, 0));
    EXPECT_EQ(uv[0], Vector2(0.5f, 0));
    for (int k = 1; k <= 9; ++k) {
      SCOPED_TRACE("ray " + std::to_string(k));
      // Rays count from 1, with vertex 0 as the apex, while the shares count from 0. As an example
      // of the texture coordinates below, ray 9 at full length has (1, 1), and cut to half it has
      // (0.75, 0.5).
      const float share = shares[static_cast<std::size_t>(k - 1)];
      const Vector3 expected = Rim(k, share);
      EXPECT_NEAR(vertices[k].x, expected.x, 1e-4f);
      EXPECT_NEAR(vertices[k].z, expected.z, 1e-4f);
      // Full rays keep the fan's own coordinates; clipped ones take the planar projection.
      const Vector2 expectedUv = share >= 1 ? Vector2(static_cast<float>(k - 1) / 8.0f, 1)
                                            : Vector2(expected.x / 2.5f * 0.5f + 0.5f, expected.z / 4.5f);
      EXPECT_NEAR(uv[k].x, expectedUv.x, 1e-4f);
      EXPECT_NEAR(uv[k].y, expectedUv.y, 1e-4f);
    }
  }
  static std::vector<float> Shares(float share) { return std::vector<float>(9, share); }

  TestSupport::TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  Platform::Scene* scene = nullptr;
};

TEST_F(RadarViewTest, TheConeIsATenVertexFanOfEightTrianglesSharedWithItsFilter) {
  RadarView& cone = Guard();
  const auto& mesh = *cone.mesh();
  ExpectRim(cone, Shares(1));
  // Each triangle joins the apex, vertex 0, to two neighbouring rim points, so nine rays give
  // eight triangles.
  const std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5,
                                           0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 9};
  EXPECT_EQ(mesh.triangles(), triangles);
  std::string why;
  EXPECT_TRUE(mesh.Valid(&why)) << why;
  EXPECT_EQ(cone.sceneObject().GetComponent<Platform::MeshFilter>()->mesh(), cone.mesh());

  // Each copy of the guard draws its own cone.
  RadarView& other = Guard({10, 0, 0});
  EXPECT_NE(other.mesh(), cone.mesh());
}

TEST_F(RadarViewTest, InOpenSpaceTheConeStaysFullAndSeesThePlayerOnlyOnACentralRay) {
  RadarView& cone = Guard();
  Update();
  // Taken once the cone has done its first work; if this number is the same at the end, none of
  // the players placed below caused a rebuild.
  const uint64_t version = cone.mesh()->version();
  struct Case {
    const char* where;
    Vector3 at;
    float radius;
    bool seen;
  };
  // At z = 3 the rays lie at x = 2.5 f × 3 / 4.5; rays 3 to 7 span x in [-0.83, 0.83].
  const Case cases[] = {
      {"on the middle ray", {0, 0.9f, 3}, 0.3f, true},
      {"on ray 7", {0.8f, 0.9f, 3}, 0.1f, true},
      {"on ray 3 near the guard", {-0.3f, 0.9f, 1}, 0.1f, true},
      {"just inside the rim", {0, 0.9f, 4.3f}, 0.3f, true},
      {"on ray 2 only", {-1.3f, 0.9f, 3}, 0.15f, false},
      {"on ray 8 only", {1.25f, 0.9f, 3}, 0.1f, false},
      {"between rays 5 and 6", {0.21f, 0.9f, 3}, 0.1f, false},
      {"beyond the rim", {0, 0.9f, 5.5f}, 0.3f, false},
      {"behind the guard", {0, 0.9f, -2}, 0.3f, false},
  };
  // At z = 3 ray 6 is at x 0.42, so a player of radius 0.1 at 0.21 covers 0.11 to 0.31 and fits
  // between it and ray 5. The outer rays can touch a player without his being seen, as the rows
  // for rays 2 and 8 show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Platform::SceneObject& player = Player(c.at, c.radius);
    Update();
    EXPECT_EQ(cone.IsRaycastPlayer(kPlayerMask), c.seen);
    Platform::Destroy(player);
    // Lets the destroyed player leave the scene before the next row places another.
    Update();
  }
  // The player's own layer never cuts the cone, and nothing else did: the mesh was never re-sent.
  ExpectRim(cone, Shares(1));
  EXPECT_EQ(cone.mesh()->version(), version);
}

TEST_F(RadarViewTest, AWallAtHalfLengthCutsEveryRayAndHidesThePlayerBehindIt) {
  RadarView& cone = Guard();
  // The wall's face is at 2.25, half of the cone's 4.5, so every ray ends at half its length.
  Platform::SceneObject& wall = Wall(2.25f);
  Update();
  ExpectRim(cone, Shares(0.5f));

  Platform::SceneObject& player = Player({0, 0.9f, 3.5f});
  Update();
  EXPECT_FALSE(cone.IsRaycastPlayer(kPlayerMask)) << "behind the wall";
  player.transform().SetPosition({0, 0.9f, 1.5f});
  Update();
  EXPECT_TRUE(cone.IsRaycastPlayer(kPlayerMask)) << "between the guard and the wall";

  // The obstacle leaves: the full cone comes back, and after that the empty box skips the casts.
  wall.transform().SetPosition({0, 1, 80});
  Update();
  ExpectRim(cone, Shares(1));
  const uint64_t version = cone.mesh()->version();
  Update();
  EXPECT_EQ(cone.mesh()->version(), version);
  player.transform().SetPosition({0, 0.9f, 3.5f});
  Update();
  EXPECT_TRUE(cone.IsRaycastPlayer(kPlayerMask)) << "with the wall gone";
}

TEST_F(RadarViewTest, APillarShortensOnlyTheRayItStandsOn) {
  RadarView& cone = Guard();
  // The near face is at 2.35 - 0.1 = 2.25. There rays 4 and 6 are 0.31 to either side, well clear
  // of a pillar that reaches only 0.1 from the middle.
  Box("Pillar", {0, 1, 2.35f}, {0.2f, 2, 0.2f});
  Update();
  std::vector<float> shares = Shares(1);
  shares[4] = 0.5f;  // ray 5, the middle one
  ExpectRim(cone, shares);
  // At this distance the neighbouring rays are 0.49 away, so only the middle ray, which the pillar
  // blocks, could have met the player.
  Player({0, 0.9f, 3.5f}, 0.1f);
  Update();
  EXPECT_FALSE(cone.IsRaycastPlayer(kPlayerMask)) << "hidden behind the pillar on the middle ray";
}

TEST_F(RadarViewTest, TheConeTurnsAndMovesWithItsGuard) {
  RadarView& cone = Guard({20, 0, 10}, 90);
  // The guard faces +X, so this wall is thin along x and has its near face 2.25 ahead of him. The
  // mesh is in the cone's own space, which is why the same shares are expected as without the
  // turn.
  Box("Wall", {20 + 2.25f + 0.1f, 1, 10}, {0.2f, 2, 200});
  Platform::SceneObject& player = Player({20 + 1.5f, 0.9f, 10});
  Update();
  ExpectRim(cone, Shares(0.5f));
  EXPECT_TRUE(cone.IsRaycastPlayer(kPlayerMask));
  player.transform().SetPosition({20 + 3.5f, 0.9f, 10});
  Update();
  EXPECT_FALSE(cone.IsRaycastPlayer(kPlayerMask));
}

TEST_F(RadarViewTest, ATriggerVolumeKeepsTheRaysItMeetsAsTheyWere) {
  RadarView& cone = Guard();
  Platform::SceneObject& wall = Wall(2.25f);
  Update();
  // A volume on the middle rays, nearer than the wall: those rays keep the wall's length.
  Platform::SceneObject& volume = scene->CreateObject("Volume");
  volume.transform().SetPosition({0, 0.5f, 1});
  auto& sphere = volume.AddComponent<Platform::SphereCollider>();
  // The sphere is at the height of the cone and close to the guard, so the middle rays meet it
  // before they reach the wall.
  sphere.SetRadius(0.2f);
  sphere.SetIsTrigger(true);
  Update();
  ExpectRim(cone, Shares(0.5f));

  // Without the wall the rays clear of the volume come back; those through it do not look past it.
  wall.transform().SetPosition({0, 1, 80});
  Update();
  std::vector<float> shares = Shares(1);
  // Rays 4 to 6 pass within 0.2 of the sphere's centre, while rays 3 and 7 pass it at about 0.27
  // and miss. The three that hit keep the 0.5 they had when the wall stood there; they do not
  // return to full length.
  for (int k = 4; k <= 6; ++k) shares[static_cast<std::size_t>(k - 1)] = 0.5f;
  ExpectRim(cone, shares);
}

TEST_F(RadarViewTest, ADistanceWithinTheFloatToleranceDoesNotResendTheMesh) {
  struct Case {
    float shift;
    bool resent;
  };
  // The middle row is a shift too small to count as a change at a distance of 2.25, and the last
  // is large enough. The row with no shift shows that merely setting the position again causes no
  // rebuild.
  const Case cases[] = {{0, false}, {4e-7f, false}, {1e-4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    RadarView& cone = Guard();
    Platform::SceneObject& wall = Wall(2.25f);
    Update();
    const uint64_t version = cone.mesh()->version();
    wall.transform().SetPosition(wall.transform().position() + Vector3(0, 0, c.shift));
    Update();
    EXPECT_EQ(cone.mesh()->version() != version, c.resent);
    // The cone is a child, so the root is destroyed to remove the whole guard, whose capsule would
    // otherwise stay for the next row.
    Platform::Destroy(cone.transform().root().sceneObject());
    Platform::Destroy(wall);
    Update();
  }
}

TEST_F(RadarViewTest, ARebuildReusesTheMeshAndItsStorage) {
  RadarView& cone = Guard();
  const Platform::Mesh* mesh = cone.mesh().get();
  // Equal data pointers after a rebuild show that the vectors were filled in place and not
  // allocated again.
  const Vector3* vertices = mesh->vertices().data();
  const Vector2* uv = mesh->uv().data();
  const std::size_t vertexCapacity = mesh->vertices().capacity();
  const std::size_t uvCapacity = mesh->uv().capacity();
  // No frame has run since the wall was made, so the cone is still full. That is why the loop's
  // first face, also 3, counts as a change, to two thirds of the length.
  Platform::SceneObject& wall = Wall(3);
  // Each face differs from the one before it; 80 is out of reach and brings the full cone back.
  for (float face : {3.0f, 2.0f, 1.5f, 80.0f, 2.5f}) {
    const uint64_t version = mesh->version();
    wall.transform().SetPosition({0, 1, face + 0.1f});
    Update();
    EXPECT_NE(mesh->version(), version) << "the wall at " << face << " changed the cone";
    EXPECT_EQ(cone.sceneObject().GetComponent<Platform::MeshFilter>()->mesh().get(), mesh);
    EXPECT_EQ(mesh->vertices().data(), vertices);
    EXPECT_EQ(mesh->uv().data(), uv);
    EXPECT_EQ(mesh->vertices().capacity(), vertexCapacity);
    EXPECT_EQ(mesh->uv().capacity(), uvCapacity);
  }
}

TEST_F(RadarViewTest, EachConeWorksOnlyOnItsOwnHalfOfTheFrames) {
  std::vector<RadarView*> cones;
  // The guards stand 6 apart and a cone is 5 wide at its rim, so no cone reaches into the next or
  // meets a neighbour's capsule.
  for (int i = 0; i < 16; ++i) cones.push_back(&Guard({6.0f * static_cast<float>(i - 8), 0, 0}));
  Update();
  std::vector<uint64_t> versions;
  for (RadarView* cone : cones) versions.push_back(cone->mesh()->version());
  Wall(2.25f);
  for (int step = 0; step < 2; ++step) {
    runner->Step();
    const bool oddFrame = Platform::Time::frameCount() % 2 != 0;
    for (std::size_t i = 0; i < cones.size(); ++i) {
      // The frame count is read after the step, and a cone whose isEven is true works in a frame
      // that then reads as odd. The other half must leave its mesh alone in that frame, although
      // the wall is already there.
      const bool works = cones[i]->isEven() == oddFrame;
      EXPECT_EQ(cones[i]->mesh()->version() != versions[i], works) << "cone " << i << " step " << step;
      // Moves the mark forward, so that the second step is judged by its own changes: the cones
      // that worked in the first must now rest.
      versions[i] = cones[i]->mesh()->version();
    }
  }
  const auto evenCones = std::count_if(cones.begin(), cones.end(), [](RadarView* cone) { return cone->isEven(); });
  EXPECT_GT(evenCones, 0);
  EXPECT_LT(evenCones, 16) << "the halves are drawn at random";
}

// The cone's rim as drawn now, bit for bit.
std::vector<Vector3> RimOf(const RadarView& cone) { return cone.mesh()->vertices(); }

// What the cone draws and sees after a change, held against the same cone casting afresh.
class RadarViewKeptAnswersTest : public RadarViewTest {
 protected:
  void ExpectAsFresh(RadarView& cone) {
    // A destroyed object leaves at the end of a frame, perhaps after the cone's work in it: a
    // second pair of frames gives every cone a work after the change.
    Update();
    Update();
    // RimOf returns a copy, so this rim is not changed by the fresh casts that follow.
    const std::vector<Vector3> kept = RimOf(cone);
    const bool keptSight = cone.IsRaycastPlayer(kPlayerMask);
    // With the switch off the cone must cast again, and what it then finds is the measure for what
    // it had kept.
    RadarView::SetKeepAnswers(false);
    Update();
    const std::vector<Vector3> fresh = RimOf(cone);
    const bool freshSight = cone.IsRaycastPlayer(kPlayerMask);
    RadarView::SetKeepAnswers(true);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      // The values are compared exactly, without a tolerance: a kept answer has to be the same
      // number a new cast gives.
      EXPECT_EQ(kept[k].x, fresh[k].x) << "ray " << k;
      EXPECT_EQ(kept[k].z, fresh[k].z) << "ray " << k;
    }
    EXPECT_EQ(keptSight, freshSight);
  }
  // The switch is static and outlives the test, so it is put back on for whatever runs next.
  void TearDown() override { RadarView::SetKeepAnswers(true); }
};

TEST_F(RadarViewKeptAnswersTest, AStandingConeFollowsEveryChangeOfWhatItCouldMeet) {
  RadarView& cone = Guard();
  Platform::SceneObject& wall = Wall(2.25f);
  // A door in the wall's line, on the middle rays.
  Platform::SceneObject& door = Box("Door", {0, 1, 3.1f}, {1.2f, 2, 0.2f});
  Platform::SceneObject& far = Box("Far Wall", {40, 1, 40}, {2, 2, 0.2f});
  // Filled in by one step and used by a later one, for example to destroy the wall that was added,
  // so they have to live outside the list.
  Platform::SceneObject* walker = nullptr;
  Platform::SceneObject* added = nullptr;
  Platform::SceneObject* volume = nullptr;
  Update();
  ExpectRim(cone, Shares(0.5f));
  struct Step {
    const char* change;
    std::function<void()> make;
    float middleShare;  // ray 5's share of its length after the change
  };
  // Each step builds on the scene the steps before it left, so their order matters. The shares are
  // the distance to the nearest face over 4.5. The door centred at 3.1 has its face at 3.0; the
  // wall centred at 1.6 has its face at 1.5, or at 1.1 once it is a unit thick; the walking guard
  // at 2 has a radius of 0.4 and so cuts at 1.6. A guard who steps forward by 1 is 2.0 from the
  // door.
  const Step steps[] = {
      {"nothing", [] {}, 0.5f},
      {"a far wall moved", [&] { far.transform().SetPosition({41, 1, 40}); }, 0.5f},
      {"the wall moved nearer", [&] { wall.transform().SetPosition({0, 1, 1.6f}); }, 1.5f / 4.5f},
      {"the wall switched off", [&] { wall.GetComponent<Platform::BoxCollider>()->SetEnabled(false); }, 3.0f / 4.5f},
      {"the door slid open", [&] { door.transform().SetPosition({3, 1, 3.1f}); }, 1},
      {"the wall switched on", [&] { wall.GetComponent<Platform::BoxCollider>()->SetEnabled(true); }, 1.5f / 4.5f},
      {"the wall resized where it stands", [&] { wall.GetComponent<Platform::BoxCollider>()->SetSize({200, 2, 1}); },
       1.1f / 4.5f},
      {"the wall put on the player's layer", [&] { wall.SetLayer(kPlayerLayer); }, 1},
      {"a post put up on the outer ray's far end", [&] {
         Platform::SceneObject& post = scene->CreateObject("Post");
         post.SetLayer(10);
         // At z = 4.2 ray 9 is at x 2.33, so the post sits right on it, near its end. Ray 8 is at
         // 1.75 there and the middle ray at 0, so neither is touched.
         post.transform().SetPosition({2.3f, 0.5f, 4.2f});
         post.AddComponent<Platform::SphereCollider>().SetRadius(0.1f);
       },
       1},
      {"a wall added", [&] { added = &Wall(2.25f); }, 0.5f},
      {"that wall destroyed", [&] { Platform::Destroy(*added); }, 1},
      {"a guard walked into the cone", [&] { walker = &Guard({0, 0, 2}, 90).transform().root().sceneObject(); },
       1.6f / 4.5f},
      {"and on out of it", [&] { walker->transform().SetPosition({10, 0, 2}); }, 1},
      {"a trigger volume placed on the middle rays", [&] {
         volume = &scene->CreateObject("Volume");
         volume->transform().SetPosition({0, 0.5f, 1});
         auto& sphere = volume->AddComponent<Platform::SphereCollider>();
         // A ray that meets a trigger keeps the length it had. The middle ray was at full length
         // when this volume appeared, so it stays full even when the door closes behind, and is
         // cut at 3.0 only after the volume has gone.
         sphere.SetRadius(0.2f);
         sphere.SetIsTrigger(true);
       },
       1},
      {"the door closed again behind it", [&] { door.transform().SetPosition({0, 1, 3.1f}); }, 1},
      {"the volume taken away", [&] { Platform::Destroy(*volume); }, 3.0f / 4.5f},
      {"the guard turned", [&] { cone.transform().root().SetEulerAngles({0, 180, 0}); }, 1},
      {"and back", [&] { cone.transform().root().SetEulerAngles({0, 0, 0}); }, 3.0f / 4.5f},
      {"the guard stepped forward", [&] { cone.transform().root().SetPosition({0, 0, 1}); }, 2.0f / 4.5f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    ExpectAsFresh(cone);
    // Vertex 5 is the rim point of the middle ray, whose x is 0, so its z is the whole length of
    // the ray.
    EXPECT_NEAR(cone.mesh()->vertices()[5].z, 4.5f * step.middleShare, 1e-4f);
    if (std::string(step.change) == "a post put up on the outer ray's far end") {
      EXPECT_LT(cone.mesh()->vertices()[9].z, 4.4f) << "the post cuts ray 9";
    }
  }
}

TEST_F(RadarViewKeptAnswersTest, AStandingConeSeesThePlayerStepInAndOut) {
  RadarView& cone = Guard();
  Platform::SceneObject& player = Player({6, 0.9f, 3}, 0.1f);
  Update();
  struct Step {
    const char* change;
    std::function<void()> make;
    bool seen;
  };
  Platform::SceneObject* wall = nullptr;
  // The steps add up here as well. The player at x 0.21 fits between rays 5 and 6 with a radius of
  // 0.1; with 0.3 he covers -0.09 to 0.51 and touches both, at 0 and 0.42. The wall's face at 2 is
  // nearer than the player at 3 and hides him.
  const Step steps[] = {
      {"the player beside the cone", [] {}, false},
      {"stepped onto the middle ray", [&] { player.transform().SetPosition({0, 0.9f, 3}); }, true},
      {"stood there", [] {}, true},
      {"a wall put up between", [&] { wall = &Wall(2); }, false},
      {"the wall taken down", [&] { Platform::Destroy(*wall); }, true},
      {"stepped between two rays", [&] { player.transform().SetPosition({0.21f, 0.9f, 3}); }, false},
      {"grew onto them", [&] { player.GetComponent<Platform::CapsuleCollider>()->SetRadius(0.3f); }, true},
      {"stepped out behind the guard", [&] { player.transform().SetPosition({0, 0.9f, -2}); }, false},
      {"the guard turned to him", [&] { cone.transform().root().SetEulerAngles({0, 180, 0}); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    ExpectAsFresh(cone);
    EXPECT_EQ(cone.IsRaycastPlayer(kPlayerMask), step.seen);
  }
  // Another mask asked of the same cone is answered for that mask.
  EXPECT_FALSE(cone.IsRaycastPlayer(1 << 11));
  // Asking for the first mask again shows that the answer given for the other one has not replaced
  // it.
  EXPECT_TRUE(cone.IsRaycastPlayer(kPlayerMask));
}

TEST_F(RadarViewKeptAnswersTest, AConeOfANewSceneCastsItsOwnWalls) {
  // Held as a reference so that the test can see that unloading the scene took the cone with it.
  Platform::Ref<RadarView> first(Guard());
  Wall(2.25f);
  Update();
  ExpectRim(*first, Shares(0.5f));
  Platform::SceneManager::UnloadSceneAsync(*scene);
  runner->Step();
  ASSERT_FALSE(first);
  scene = &engine().CreateEmptyScene("Level Again");
  // Guard names no scene when it instantiates the prefab, so the new scene is made active before
  // it is called.
  Platform::SceneManager::SetActiveScene(*scene);
  // The fixture's floor went with the old scene, so the new one needs its own.
  Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  RadarView& second = Guard();
  // The face at 1.35 gives 1.35 / 4.5 = 0.3. It differs from the first scene's 0.5 so that an
  // answer carried over would show.
  Wall(1.35f);
  Update();
  ExpectRim(second, Shares(0.3f));
  ExpectAsFresh(second);
}

TEST_F(RadarViewTest, TheCalmConeIsWhiteAndTheAlarmedOneRedBrighterAndPulsing) {
  RadarView& cone = Guard();
  auto* renderer = cone.sceneObject().GetComponent<Platform::MeshRenderer>();
  const Platform::Material& material = *renderer->sharedMaterial();
  cone.SetColor(Platform::Color::White());
  EXPECT_EQ(material.color, Platform::Color(1, 1, 1, 0.35f));
  ASSERT_TRUE(material.texture);
  EXPECT_EQ(material.texture->name(), "cone");

  cone.SetColor(Platform::Color::Red());
  // The starting values are at the wrong ends on purpose, so that the first frame replaces both.
  float low = 1, high = 0;
  for (int frame = 0; frame < 40; ++frame) {
    runner->Step();
    EXPECT_EQ(material.color.r, 1);
    EXPECT_EQ(material.color.g, 0);
    EXPECT_EQ(material.color.b, 0);
    low = std::min(low, material.color.a);
    high = std::max(high, material.color.a);
  }
  // With the calm alpha at 0.35, the alarm's alpha has to stay above 0.4375 and below 0.6825, and
  // to swing by more than 0.14 within the 40 frames.
  EXPECT_GT(low, 0.35f * 1.25f);
  EXPECT_LT(high, 0.35f * 1.95f);
  EXPECT_GT(high - low, 0.35f * 0.4f) << "the alarm pulses";

  cone.SetColor(Platform::Color::White());
  runner->Step();
  // The calm alpha must come back exactly, with nothing left over from the pulse.
  EXPECT_EQ(material.color, Platform::Color(1, 1, 1, 0.35f));

  // The colour is this cone's own: the prefab's material keeps its look.
  std::string error;
  Platform::SceneObject* prefab = engine().assets().Prefab("prefabs/guard.json", error);
  auto* templateRenderer = prefab->transform().Find("Cone")->sceneObject().GetComponent<Platform::MeshRenderer>();
  EXPECT_NE(templateRenderer->sharedMaterial().get(), &material);
  EXPECT_EQ(templateRenderer->sharedMaterial()->color, Platform::Color(1, 1, 1, 0.35f));
}

TEST_F(RadarViewTest, AConeSizeThatIsNotPositiveRefusesTheFile) {
  const char* sizes[] = {"[0, 4.5]", "[2.5, -1]", "[2.5]", "\"wide\""};
  int n = 0;
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    // Each size gets a file name of its own, so no row can be answered by a file loaded for an
    // earlier one.
    const std::string file = "prefabs/bad" + std::to_string(n++) + ".json";
    assets.Write(file, std::string(R"({"objects": [{"name": "Cone", "components": [{"type": "RadarView", "_size": )") +
                           size + "}]}]}");
    std::string error;
    EXPECT_EQ(engine().assets().Prefab(file, error), nullptr);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    // The message has to lead to the faulty field as well as the file; the rows cover a zero, a
    // negative number, a missing number and a string.
    EXPECT_NE(error.find("/objects/0/components/0/_size"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Game
