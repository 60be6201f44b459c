/*
 * Checks how a Tiled map becomes a level scene, and how a damaged one is refused. Both tests start
 * from the same valid map text: a callback edits the parsed JSON, the result is written into a
 * temporary copy of the game's assets, and the scene loader reads it back from there as a file.
 * The good case compares the loaded objects with positions worked out by hand from the pixel
 * coordinates. The bad cases bring in one fault each, compare the start of the error text and then
 * make sure that the scene holds no player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "enemy/EnemyView.h"
#include "platform/content/JsonFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace {

using Platform::Json;

// A small level drawn as Tiled saves it: four by four metres of floor, one wall, the player, a
// guard on a route of two points and the lift. Its top-left corner is at world (-2, 2).
const char* const kMap = R"({
  "type": "map", "orientation": "orthogonal", "infinite": false, "width": 4, "height": 4,
  "tilewidth": 32, "tileheight": 32,
  "properties": [{"name": "originX", "type": "float", "value": -2}, {"name": "originZ", "type": "float", "value": 2},
                 {"name": "agentRadius", "type": "float", "value": 0.4}],
  "tilesets": [{"firstgid": 1, "name": "floor", "tilewidth": 32, "tileheight": 32, "tilecount": 1,
                "tiles": [{"id": 0, "properties": [{"name": "color", "type": "color", "value": "#ffd4dbe6"}]}]}],
  "layers": [
    {"id": 1, "name": "floor", "type": "tilelayer", "width": 4, "height": 4,
     "data": [1,1,1,1, 1,1,1,1, 1,1,1,1, 1,1,1,1]},
    {"id": 2, "name": "walls", "type": "objectgroup",
     "objects": [{"id": 1, "name": "", "type": "", "x": 0, "y": 0, "width": 128, "height": 16, "rotation": 0}]},
    {"id": 3, "name": "things", "type": "objectgroup", "objects": [
      {"id": 2, "name": "Player", "type": "player", "point": true, "x": 64, "y": 112, "rotation": 0},
      {"id": 3, "name": "Guard", "type": "guard", "point": true, "x": 16, "y": 64, "rotation": 90,
       "properties": [{"name": "waypoints", "type": "string", "value": "Round"},
                      {"name": "attackSpeed", "type": "float", "value": 0.5}]},
      {"id": 4, "name": "Round", "type": "", "x": 16, "y": 64, "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}]},
      {"id": 5, "name": "Lift", "type": "lift", "point": true, "x": 64, "y": 24, "rotation": 0}
    ]}
  ]
})";

// Picks the layer by its index, so the order of layers in kMap matters to the cases below. The
// reference reaches into the caller's document, which is how an edit ends up in the file that Load
// writes.
Json& Things(Json& map) { return map["layers"][2]["objects"]; }
// Index 1 is the guard; its waypoints property sits at 0 and attackSpeed at 1, and the cases rely
// on both places.
Json& GuardOf(Json& map) { return Things(map)[1]; }

class TiledMapTest : public ::testing::Test {
 protected:
  TiledMapTest() {
    // Classes in the map are looked up as prefab files, so the map is loaded from a full copy of
    // the assets and the original folder is never written to. The source path is relative: the
    // tests must run from the folder that holds assets.
    std::filesystem::copy("assets", assets.root(), std::filesystem::copy_options::recursive |
                                                       std::filesystem::copy_options::overwrite_existing);
    game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  }
  // Loads the map as changed by `change`; the error, empty when it loaded.
  std::string Load(const std::function<void(Json&)>& change) {
    std::string error;
    // Parsed afresh on each call, so one case's edit can't leak into the next.
    auto map = Platform::ParseJson("map", kMap, error);
    EXPECT_TRUE(map) << error;
    change(*map);
    assets.Write("levels/broken.tmj", map->dump());
    // A new scene replaces the last one on each load, so what a test finds in it comes from this
    // load alone.
    scene = std::make_unique<Platform::Scene>(game->engine(), Platform::Scene::Kind::Level, "broken", 1);
    return Platform::SceneLoader(game->engine()).LoadFile("levels/broken.tmj", *scene, error) ? "" : error;
  }

  // Members are destroyed from the bottom up: the scene goes first, then the game whose engine it
  // was built on, and the folders last.
  TestSupport::TempAssets assets;
  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
  std::unique_ptr<Platform::Scene> scene;
};

TEST_F(TiledMapTest, AMapIsReadIntoTheLevelsObjectsWithItsPlacesHeadingsRoutesAndFields) {
  ASSERT_EQ(Load([](Json&) {}), "");
  const Platform::SceneObject* player = scene->Find("Player");
  ASSERT_TRUE(player);
  // Two tiles right of the corner and three and a half down: world (0, -1.5).
  EXPECT_NEAR(player->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(player->transform().position().z, -1.5, 1e-4);
  const auto* guard = scene->Find("Guards/Guard")->GetComponent<Game::Enemy::EnemyView>();
  ASSERT_TRUE(guard);
  EXPECT_FLOAT_EQ(guard->attackSpeed, 0.5f);
  ASSERT_EQ(guard->nav.navPoints.size(), 2u);
  // Polyline points are relative to their object: 16 + 64 = 80 pixels, or 2.5 tiles, so x is -2 +
  // 2.5 = 0.5.
  EXPECT_NEAR(guard->nav.navPoints[1]->position().x, 0.5, 1e-4);
  EXPECT_NEAR(guard->transform().eulerAngles().y, 90, 1e-3);
  // The map leaves the wall's name empty; loading supplies both Wall and its parent Walls.
  const Platform::SceneObject* wall = scene->Find("Walls/Wall");
  ASSERT_TRUE(wall);
  // The rectangle's corner turns into a centre: 16 pixels deep is half a metre, so the middle lies
  // at 2 - 0.25 = 1.75.
  EXPECT_NEAR(wall->transform().position().z, 1.75, 1e-4);
  EXPECT_NEAR(wall->transform().localScale().x, 4, 1e-4);
  // The map states no height for the wall, so this 2 comes from the loading side.
  EXPECT_NEAR(wall->transform().localScale().y, 2, 1e-4);
  EXPECT_TRUE(scene->Find("Lift"));
}

TEST_F(TiledMapTest, EveryFaultIsRefusedWithTheMapTheObjectAndWhatIsWrong) {
  const struct {
    // The text expected right after the file name; more may follow it.
    const char* fault;
    std::function<void(Json&)> change;
  } cases[] = {
      {"object 3 \"Guard\": unknown class \"robot\" (there is no prefabs/robot.json)",
       [](Json& m) { GuardOf(m)["type"] = "robot"; }},
      {"object 3 \"Guard\" (guard): property \"flightSpeed\": the prefab has no field \"flightSpeed\"",
       [](Json& m) { GuardOf(m)["properties"].push_back({{"name", "flightSpeed"}, {"type", "float"}, {"value", 2}}); }},
      {"object 3 \"Guard\" (guard): property \"attackSpeed\": expected a number, found a string",
       [](Json& m) { GuardOf(m)["properties"][1] = {{"name", "attackSpeed"}, {"type", "string"}, {"value", "fast"}}; }},
      {"object 3 \"Guard\" (guard): property \"waypoints\": there is no route \"Nowhere\"",
       [](Json& m) { GuardOf(m)["properties"][0]["value"] = "Nowhere"; }},
      {"object 3 \"Guard\" (guard): property \"routine\": there is no routine animation/guard_dance.json",
       [](Json& m) { GuardOf(m)["properties"].push_back({{"name", "routine"}, {"value", "guard_dance"}}); }},
      {"object 6 \"Twin\": a second player (the first is object 2 \"Player\")",
       [](Json& m) { Things(m).push_back({{"id", 6}, {"name", "Twin"}, {"type", "player"}, {"point", true}, {"x", 80}, {"y", 100}}); }},
      {"no lift (an object of class \"lift\" in the things layer)", [](Json& m) { Things(m).erase(3); }},
      {"object 1: a wall is a rectangle", [](Json& m) { m["layers"][1]["objects"][0]["point"] = true; }},
      {"layer \"photo\": image layers are not read", [](Json& m) {
         m["layers"].push_back({{"id", 4}, {"name", "photo"}, {"type", "imagelayer"}, {"image", "x.png"}});
       }},
      {"infinite maps are not read", [](Json& m) { m["infinite"] = true; }},
      {"layer \"floor\": base64 zlib tile data is not read", [](Json& m) {
         // The message names the encoding and the compression, so the case sets both.
         m["layers"][0]["encoding"] = "base64";
         m["layers"][0]["compression"] = "zlib";
         m["layers"][0]["data"] = "eJxjZGBgAAAABQAB";
       }},
      {"map property \"fog\": not a level setting", [](Json& m) {
         m["properties"].push_back({{"name", "fog"}, {"type", "bool"}, {"value", true}});
       }},
  };
  for (const auto& c : cases) {
    const std::string error = Load(c.change);
    // With position 0, rfind can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(error.rfind("levels/broken.tmj: " + std::string(c.fault), 0), 0u) << error;
    EXPECT_FALSE(scene->Find("Player")) << "nothing half-loads: " << c.fault;
  }
}

}  // namespace
