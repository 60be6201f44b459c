/*
 * Checks which enemies the player's radar lists, shows and hides as they cross its reach, stand
 * behind walls, die or are destroyed, and how widening changes its volume and ring. The fixture
 * writes small prefabs and a build list to temporary assets, registers the component types they
 * name, and instantiates the player at the origin. Tests place guards and walls, step the runner
 * so that the physics volume and the radar's late pass catch up, then compare visibility, body
 * layer and list entries. The last test makes the same kind of checks on the player prefab from
 * the game's assets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "enemy/EnemyComponents.h"
#include "flow/GameInstaller.h"
#include "platform/content/AssetStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "player/PlayerComponents.h"
#include "player/PlayerRadar.h"
#include "player/PlayerVisualizer.h"
#include "support/TempAssets.h"
#include "units/EnemyVisualizer.h"

namespace {

using Platform::Vector3;

// The layers a guard's body is on while shown and while hidden. The prefab puts the body on 9, so
// finding 8 or 12 proves that the layer was switched and not merely left as it was.
constexpr int kDrawn = 8;
constexpr int kHidden = 12;

// A guard with its collider on its own object and its body on a child.
constexpr const char* kGuard = R"({"objects": [{"name": "Guard", "layer": 9, "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "EnemyVisualizer", "myMeshes": ["@Guard/Body:MeshRenderer"]}],
  "children": [{"name": "Body", "layer": 9, "components": [{"type": "MeshFilter", "mesh": "capsule"}, {"type": "MeshRenderer"}]}]}]})";
// The player with a radar of radius 4 on a child.
constexpr const char* kPlayer = R"({"objects": [{"name": "Player", "layer": 8, "components": [
    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}],
  "children": [{"name": "Radar", "layer": 2, "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 1},
    {"type": "MeshFilter"}, {"type": "MeshRenderer"},
    {"type": "PlayerRadar", "root": "@..", "radius": 4, "ring": "@.:MeshFilter", "ringWidth": 0.1}]}]}]})";

class PlayerRadarTest : public ::testing::Test {
 protected:
  PlayerRadarTest() {
    // The files go to disk first: LoadBuildList and the prefab loads further down read them
    // through the assets root given to the runner.
    assets.Write("build.json", R"({"scenes": ["level.json"], "layers": {"8": "Player", "9": "Enemy", "10": "Wall"}})");
    assets.Write("prefabs/guard.json", kGuard);
    assets.Write("prefabs/player.json", kPlayer);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    // The prefabs name their components by type string, so the types are registered before the
    // first prefab is loaded.
    Platform::RegisterRenderComponents(engine().registry());
    Platform::RegisterPhysicsComponents(engine().registry());
    Game::RegisterEnemyComponents(engine().registry());
    Game::RegisterPlayerComponents(engine().registry());
    EXPECT_TRUE(engine().LoadBuildList());
    Platform::PhysicsWorld::Of(engine());
    scene = &engine().CreateEmptyScene("Level");
    player = &Platform::Instantiate(*Prefab("prefabs/player.json"));
    radar = player->transform().Find("Radar")->sceneObject().GetComponent<PlayerRadar>();
  }

  Platform::Engine& engine() { return runner->engine(); }
  Platform::SceneObject* Prefab(const std::string& file) {
    std::string error;
    // A failed load records the loader's message and still returns null. The callers dereference
    // the result, so the file has to be one the constructor wrote.
    Platform::SceneObject* prefab = engine().assets().Prefab(file, error);
    EXPECT_NE(prefab, nullptr) << error;
    return prefab;
  }
  EnemyVisualizer& Guard(const std::string& name, const Vector3& at) {
    Platform::SceneObject& guard = Platform::Instantiate(*Prefab("prefabs/guard.json"));
    guard.SetName(name);
    // The position is that of the guard's feet: its capsule is 1.8 high with its centre at 0.9, so
    // y = 0 stands it on the floor.
    guard.transform().SetPosition(at);
    return *guard.GetComponent<EnemyVisualizer>();
  }
  // The box is centred on the object, so it reaches half the size to each side: a centre z of 2
  // with a length of 3 spans 0.5 to 3.5. Layer 10 is the one the build list names Wall.
  void Wall(const Vector3& center, const Vector3& size) {
    Platform::SceneObject& wall = scene->CreateObject("Wall");
    wall.SetLayer(10);
    wall.transform().SetPosition(center);
    wall.AddComponent<Platform::BoxCollider>().SetSize(size);
  }
  // Past the guards' own hide after their start, and the volume checks of the next fixed steps.
  void Settle() { runner->StepSeconds(0.2f); }
  static int BodyLayer(const EnemyVisualizer& guard) {
    // The layer is read from the child that carries the mesh; the root, which has the collider, is
    // a separate object with a layer of its own.
    return guard.transform().Find("Body")->sceneObject().layer();
  }
  bool Listed(const EnemyVisualizer& guard) const {
    // Entries are compared by address. One whose enemy was destroyed is empty and so matches no
    // guard.
    for (const auto& entry : radar->enemies)
      if (entry == &guard) return true;
    return false;
  }

  // Declared before the runner and so destroyed after it: the files outlast the engine that reads
  // them.
  TestSupport::TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  Platform::Scene* scene = nullptr;
  Platform::SceneObject* player = nullptr;
  PlayerRadar* radar = nullptr;
};

TEST_F(PlayerRadarTest, ShowsTheEnemiesInItsLineOfSightAndHidesThoseBehindAWall) {
  // A wall east of the player, from z = 0.5 to 3.5.
  Wall({1.5f, 1, 2}, {0.2f, 2, 3});
  EnemyVisualizer& open = Guard("Open", {-2, 0, 2});
  // About 3.6 away, this guard is within the reach of 4. The line to it passes x = 1.5 at z = 1,
  // inside the wall's span, so it is the wall that hides it.
  EnemyVisualizer& walled = Guard("Walled", {3, 0, 2});
  EnemyVisualizer& front = Guard("Front", {0, 0, -2});
  // In line with the guard before it and 1.5 further on, to show that one enemy does not block the
  // view of another.
  EnemyVisualizer& behind = Guard("Behind", {0, 0, -3.5f});
  // Even the near side of its collider, at 6 - 0.4 = 5.6, is outside the reach of 4.
  EnemyVisualizer& far = Guard("Far", {0, 0, 6});
  Settle();
  struct Case {
    const char* name;
    const EnemyVisualizer& guard;
    bool shown;
  };
  for (const Case& c : {Case{"in the open", open, true}, Case{"behind the wall", walled, false},
                        Case{"in front of another", front, true},
                        Case{"behind another enemy", behind, true}, Case{"beyond the reach", far, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.guard.IsVisible(), c.shown);
    EXPECT_EQ(BodyLayer(c.guard), c.shown ? kDrawn : kHidden);
  }
  EXPECT_FALSE(Listed(far));

  // Out from behind the wall: shown in that frame's late pass.
  walled.transform().SetPosition({3, 0, -0.5f});
  // One frame is enough because the guard was within reach already and just the line of sight
  // changed: it now passes x = 1.5 at z = -0.25, clear of the wall's end at 0.5.
  runner->Step();
  EXPECT_TRUE(walled.IsVisible());
  EXPECT_EQ(BodyLayer(walled), kDrawn);

  // Line casts pass through the radar's sphere: across it, clear of everyone, nothing is met.
  EXPECT_FALSE(Platform::Physics::LineCast({-6, 0.5f, -1}, {-1, 0.5f, -1}));
}

TEST_F(PlayerRadarTest, ListsOnlyLivingEnemiesAndHidesOneThatLeavesInTheOpen) {
  // Both start 10 or more away, outside the reach, so each enters the volume after its state has
  // been set.
  EnemyVisualizer& dead = Guard("Dead", {10, 0, 0});
  EnemyVisualizer& walker = Guard("Walker", {10, 0, 3});
  Settle();
  // Cleared before the move, so the guard is already dead when it comes into reach.
  dead.alive = false;
  dead.transform().SetPosition({2, 0, 0});
  walker.transform().SetPosition({2, 0, 3});
  Settle();
  EXPECT_FALSE(Listed(dead));
  EXPECT_TRUE(Listed(walker));
  EXPECT_TRUE(walker.IsVisible());

  // Leaving with nothing between it and the player still hides it, at once.
  walker.transform().SetPosition({2, 0, 8});
  Settle();
  EXPECT_FALSE(Listed(walker));
  EXPECT_FALSE(walker.IsVisible());

  // A destroyed enemy's entry stays, empty, and is passed over.
  walker.transform().SetPosition({2, 0, 3});
  Settle();
  ASSERT_TRUE(Listed(walker));
  Platform::Destroy(walker.sceneObject());
  // The radar runs a few frames with the destroyed enemy's entry in its list, which is where a
  // stale entry would do harm.
  runner->StepFrames(3);
  for (const auto& entry : radar->enemies) EXPECT_FALSE(entry);
}

TEST_F(PlayerRadarTest, EachWideningAddsItsShareOfTheStartingRadiusToTheVolumeAndTheRing) {
  const auto& sphere = *radar->sceneObject().GetComponent<Platform::SphereCollider>();
  const auto& filter = *radar->ring;
  // At 7 with a collider radius of 0.4 the guard's near side is at 6.6: out of reach at a radius
  // of 6, within it at 8.
  EnemyVisualizer& guard = Guard("Guard", {7, 0, 0});
  EXPECT_EQ(sphere.radius(), 4) << "the file's sphere takes the radar's radius";

  // The first widening comes before the radar's first frame, as a bonus taken at once would.
  for (float expected : {6.0f, 8.0f}) {
    SCOPED_TRACE(expected);
    // The 50 is a percentage of the starting radius, 4, so each call adds 2: 4, 6, 8. Taken from
    // the current radius, the second call would give 9.
    radar->UpdateRadius(50);
    if (expected == 6) {
      Settle();
      EXPECT_FALSE(Listed(guard));
    }
    EXPECT_FLOAT_EQ(radar->radius, expected);
    EXPECT_FLOAT_EQ(sphere.radius(), expected);
    // The ring's outer edge is the reach, and it faces up: its triangles are clockwise from above.
    const Platform::Mesh& ring = *filter.mesh();
    // The vertices lie around the ring object's own origin, so a vertex's length is its distance
    // from the centre. With a width of 0.1 the edges are at 5.9 and 6, then at 7.9 and 8.
    float outer = 0, inner = 1e9f;
    for (const Vector3& v : ring.vertices()) {
      outer = std::max(outer, v.Magnitude());
      inner = std::min(inner, v.Magnitude());
    }
    EXPECT_NEAR(outer, expected, 1e-4f);
    EXPECT_NEAR(inner, expected - 0.1f, 1e-4f);
    const auto& t = ring.triangles();
    const auto& v = ring.vertices();
    // A triangle whose first edge runs along +Z and second along +X is clockwise from above, and
    // the cross product of the two has y = 1 × 1 - 0 × 0 = 1, so a positive y means it faces up.
    for (std::size_t i = 0; i < t.size(); i += 3)
      ASSERT_GT(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0) << "triangle " << i / 3;
  }
  // The wider sphere takes in the guard at a later physics step, so the list is read after some
  // time has passed.
  Settle();
  EXPECT_TRUE(Listed(guard));
  EXPECT_TRUE(guard.IsVisible());
}

TEST(PlayerPrefabRadarTest, ThePlayerCarriesARadarThatLineCastsPassThrough) {
  Platform::HeadlessRunner runner;
  Platform::Engine& engine = runner.engine();
  Game::AddGameServices(engine);
  Game::RegisterGameComponents(engine.registry());
  ASSERT_TRUE(engine.LoadBuildList());
  engine.CreateEmptyScene("Level");
  std::string error;
  Platform::SceneObject* prefab = engine.assets().Prefab("prefabs/player.json", error);
  ASSERT_NE(prefab, nullptr) << error;
  Platform::SceneObject& player = Platform::Instantiate(*prefab);
  runner.Step();

  const auto& visualizer = *player.GetComponent<Game::Player::PlayerVisualizer>();
  ASSERT_TRUE(visualizer.radar);
  const PlayerRadar& radar = *visualizer.radar;
  EXPECT_EQ(radar.root.Get(), &player.transform());
  EXPECT_EQ(radar.sceneObject().layer(), Platform::LayerMask::NameToLayer("Ignore Raycast"));
  const auto* sphere = radar.sceneObject().GetComponent<Platform::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger());
  // The two radii are set in separate components, and the reach that is drawn has to match the
  // volume that detects.
  EXPECT_EQ(sphere->radius(), radar.radius);
  ASSERT_TRUE(radar.ring);
  EXPECT_NE(radar.ring->mesh(), nullptr);
  // Across the sphere, clear of the player's own body: nothing is met.
  const float across = radar.radius * 0.5f;
  // The line starts outside the sphere and ends inside it, so it must cross the surface: with a
  // radius of 4 it runs from x = -8 to 0 at z = 2 and enters near x = -3.4. It stays 2 away from
  // the player's axis.
  EXPECT_FALSE(Platform::Physics::LineCast({-2 * radar.radius, 0.5f, across}, {0, 0.5f, across}));
}

}  // namespace
