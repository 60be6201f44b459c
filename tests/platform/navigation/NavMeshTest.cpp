/*
 * Feeds small sets of floor and obstacle boxes to NavMesh::Build and checks the mesh by sampling
 * points, measuring paths and reading the error text of refused builds. The settings tests parse
 * JSON and compare values or fault messages. The bake tests first write a mesh of Room() to a
 * temporary file, then build with that file named in the geometry. Whether the file was used is
 * read from stats().baked, and the outcome is compared byte for byte with a mesh built without it.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// The second argument is half the size, so a box reaches from center - half to center + half. Yaw
// is the middle Euler angle, a turn about y, given in degrees: the tests pass 90 for a quarter
// turn.
NavBox Box(Vector3 center, Vector3 half, float yaw = 0) { return {center, half, Quaternion::Euler(0, yaw, 0)}; }

NavGeometry Room() {
  NavGeometry geometry;
  // The centre lies half a unit down and the half height is 0.5, so the top of the floor is
  // exactly y = 0, the height the tests sample at.
  geometry.floors.push_back(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
  // The wall covers x -5 to 5, y 0 to 2 and z -0.25 to 0.25. It stops 5 units short of the floor's
  // edges at either end, which leaves a way round.
  geometry.obstacles.push_back(Box({0, 1, 0}, {5, 1, 0.25f}));
  return geometry;
}

TEST(NavMeshTest, TheFloorIsWalkableAtItsOwnHeightAndTheTopsOfObstaclesAreNot) {
  std::string error;
  auto mesh = NavMesh::Build(Room(), NavMeshSettings{}, error);
  ASSERT_NE(mesh, nullptr) << error;
  Vector3 at;
  ASSERT_TRUE(mesh->SamplePosition({4, 0, 4}, 0.1f, at));
  EXPECT_NEAR(at.y, 0.0f, 1e-3f) << "agents stand on the floor, not a voxel above it";
  EXPECT_FALSE(mesh->SamplePosition({0, 2, 0}, 0.2f, at)) << "the top of the wall";
  // Beside the wall the mesh keeps the agent's radius (0.4) from its face, give or take a cell.
  ASSERT_TRUE(mesh->SamplePosition({0, 0, 0.3f}, 1.0f, at));
  // The expected edge is z = 0.25 + 0.4 = 0.65, so the nearest walkable point may lie from 0.55 to
  // 0.75. The sample at z = 0.3 is itself inside the margin, so the answer has to come from the
  // search range of 1.0.
  EXPECT_GE(at.z, 0.25f + 0.4f - 0.1f);
  EXPECT_LE(at.z, 0.25f + 0.4f + 0.1f);
}

TEST(NavMeshTest, PathsGoRoundObstaclesIncludingTurnedOnes) {
  std::string error;
  auto open = NavMesh::Build({{Box({0, -0.5f, 0}, {10, 0.5f, 10})}, {}}, NavMeshSettings{}, error);
  ASSERT_NE(open, nullptr) << error;
  // With no obstacle the path is the straight line from z = -3 to z = 3, so its length is 6
  // without any allowance for cells.
  EXPECT_NEAR(open->PathLength({0, 0, -3}, {0, 0, 3}), 6.0f, 1e-3f);

  auto walled = NavMesh::Build(Room(), NavMeshSettings{}, error);
  ASSERT_NE(walled, nullptr) << error;
  // Round the end of the wall and its radius: at least twice the hypotenuse to the corner.
  const float around = 2.0f * std::sqrt(5.4f * 5.4f + 3.0f * 3.0f);
  // The hypotenuse is sqrt(29.16 + 9), about 6.18, so the detour is at least about 12.35. The 0.2
  // taken off allows for the corner landing on a cell boundary, and a path through the wall would
  // be only 6.
  EXPECT_GT(walled->PathLength({0, 0, -3}, {0, 0, 3}), around - 0.2f);

  // The same wall turned a quarter: the straight line along z is free again.
  NavGeometry turned = Room();
  // The long side now runs along z from -5 to 5 and the wall is only 0.25 to each side of x = 0. A
  // build that ignored the rotation would block the line at x = -3 and leave the one at z = 0
  // running inside the wall.
  turned.obstacles[0].rotation = Quaternion::Euler(0, 90, 0);
  auto mesh = NavMesh::Build(turned, NavMeshSettings{}, error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_NEAR(mesh->PathLength({-3, 0, -3}, {-3, 0, 3}), 6.0f, 1e-3f);
  EXPECT_GT(mesh->PathLength({-3, 0, 0}, {3, 0, 0}), 2.0f * std::sqrt(3.0f * 3.0f + 5.4f * 5.4f) - 0.2f)
      << "and the way across is blocked";
}

TEST(NavMeshTest, ABuildThatCannotSucceedSaysWhy) {
  std::string error;
  // The outer braces fill floors first and obstacles second, so this geometry has one obstacle and
  // no floor.
  EXPECT_EQ(NavMesh::Build({{}, {Box({0, 1, 0}, {1, 1, 1})}}, NavMeshSettings{}, error), nullptr);
  EXPECT_EQ(error, "there is no floor to walk on");
  NavMeshSettings wide;
  wide.agentRadius = 2;
  // The floor is 2 by 2 and the agent's radius is 2, so no point is far enough from an edge.
  // Unlike the case before, the input is well formed and the failure shows only once the margin is
  // taken off.
  EXPECT_EQ(NavMesh::Build({{Box({0, -0.5f, 0}, {1, 0.5f, 1})}, {}}, wide, error), nullptr);
  EXPECT_NE(error.find("no walkable area is left"), std::string::npos) << error;
  NavGeometry broken = Room();
  broken.obstacles[0].halfExtents.x = NAN;
  // The source is what the message quotes, so a fault can be traced to the object that supplied
  // the box.
  broken.obstacles[0].source = "Walls/North";
  EXPECT_EQ(NavMesh::Build(broken, NavMeshSettings{}, error), nullptr);
  EXPECT_EQ(error, "the obstacle box of \"Walls/North\" has a non-finite position or a negative size");
  // Extents whose cell count passes what Recast can count or allocate are refused before it is asked.
  for (float reach : {1e5f, 1e30f}) {
    NavGeometry huge = Room();
    // The far box stretches the bounds of the whole level, though the floor added is just 2 by 2.
    // At 1e30 the quotient of extent and cell size fits no 32-bit integer, and adding the half
    // extent of 1 is lost to float rounding, so the size has to be judged before it is converted.
    huge.floors.push_back(Box({reach, -0.5f, reach}, {1, 0.5f, 1}));
    huge.floors.back().source = "Floor/Far";
    EXPECT_EQ(NavMesh::Build(huge, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("the level is too large for its cell size"), std::string::npos) << error;
    EXPECT_NE(error.find("its widest box is \"Floor/Far\""), std::string::npos) << error;
  }
}

TEST(NavMeshSettingsTest, ReadsASceneSettingAndRefusesFaultsWithTheirPlace) {
  NavMeshSettings settings;
  std::string error;
  ASSERT_TRUE(NavMeshSettings::Read(Json::parse(R"({"agentRadius": 0.3, "agentHeight": 2, "agentClimb": 0.25,
                                                    "cellSize": 0.15, "floor": [-20, -10, 20, 10]})"),
                                    "scenes/level.json", "/settings/navigation", settings, error))
      << error;
  EXPECT_FLOAT_EQ(settings.agentRadius, 0.3f);
  EXPECT_FLOAT_EQ(settings.cellSize, 0.15f);
  // No cell height is given in the JSON, so it follows from the cell size: 0.15 / 2 = 0.075.
  EXPECT_FLOAT_EQ(settings.EffectiveCellHeight(), 0.075f);
  EXPECT_TRUE(settings.hasFloor);
  // The order is minX, minZ, maxX, maxZ, so index 2 is the far x edge.
  EXPECT_FLOAT_EQ(settings.floor[2], 20.0f);

  struct Case {
    const char* json;
    const char* error;
  };
  // The texts are matched as parts of the message, so some leave out the scene path. In the cell
  // height case a cell size of 0.1 gives a height of 0.05, two of which are 0.1, more than the
  // agent's 0.05.
  const Case cases[] = {
      {R"([])", "scenes/level.json: /settings/navigation: expected an object, found an array"},
      {R"({"agentRadius": 0})", "scenes/level.json: /settings/navigation/agentRadius: expected a radius above 0"},
      {R"({"agentHeight": "tall"})", "/settings/navigation/agentHeight: expected a number, found a string"},
      {R"({"cellSize": 0.1, "agentHeight": 0.05})", "/settings/navigation/agentHeight: expected at least two cell heights"},
      {R"({"floor": [0, 0, 1]})", "/settings/navigation/floor: expected [minX, minZ, maxX, maxZ]"},
      {R"({"floor": [5, 0, 1, 1]})", "/settings/navigation/floor: expected the minimum corner below the maximum"},
      {R"({"radius": 1})", "/settings/navigation/radius: unknown member"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(NavMeshSettings::Read(Json::parse(c.json), "scenes/level.json", "/settings/navigation", settings, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

// The mesh as Detour holds it: its one tile's data, polygons, links and detail alike.
std::vector<unsigned char> TileBytes(const NavMesh& mesh) {
  // The cast selects the const overload of getTile, which is the public one in dtNavMesh.
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh.detour()).getTile(0);
  // The bytes are copied, so the result may outlive the mesh that owns the tile.
  return {tile->data, tile->data + tile->dataSize};
}

// A file that can't be opened gives an empty string rather than an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a fresh fixture, so each starts with its own intact bake of Room() under default
// settings, and damage done by one can't reach another.
class NavMeshBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(NavMesh::Bake(Room(), NavMeshSettings{}, path, error)) << error;
  }
  std::unique_ptr<NavMesh> Load(NavGeometry geometry, const NavMeshSettings& settings = {}) {
    // The geometry is taken by value, so naming the bake here leaves the caller's copy without
    // one. The same geometry can then go to Built for comparison.
    geometry.bakedFile = path;
    std::string error;
    auto mesh = NavMesh::Build(geometry, settings, error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
  }
  static std::vector<unsigned char> Built(const NavGeometry& geometry, const NavMeshSettings& settings = {}) {
    std::string error;
    auto mesh = NavMesh::Build(geometry, settings, error);
    // An ASSERT returns without a value and so can't be used in a function that returns one. A
    // failed build is recorded here and gives an empty vector.
    EXPECT_NE(mesh, nullptr) << error;
    return mesh ? TileBytes(*mesh) : std::vector<unsigned char>();
  }

  TestSupport::TempAssets folder;
  // This initialiser reads folder, so folder must stay declared above it.
  std::string path = folder.root() + "/navigation/room.json";
};

TEST_F(NavMeshBakeTest, TheBakeOfTheSameBoxesIsLoadedAsTheMeshRecastBuilds) {
  auto loaded = Load(Room());
  ASSERT_NE(loaded, nullptr);
  // Equal bytes alone would not show that the file was used, since a fresh build gives the same
  // ones.
  EXPECT_TRUE(loaded->stats().baked);
  EXPECT_EQ(TileBytes(*loaded), Built(Room()));
}

// Anything Recast would be given differently makes the bake stale: the mesh is built as if there
// were none, and is the new shape's.
TEST_F(NavMeshBakeTest, AnotherShapeOrAgentBuildsItsOwnMesh) {
  NavGeometry moved = Room();
  moved.obstacles[0].center.z += 0.5f;
  NavGeometry turned = Room();
  turned.obstacles[0].rotation = Quaternion::Euler(0, 10, 0);
  NavGeometry crate = Room();
  crate.obstacles.push_back(Box({6, 0.5f, 6}, {0.5f, 0.5f, 0.5f}));
  NavMeshSettings wider;
  wider.agentRadius = 0.5f;
  NavMeshSettings finer;
  finer.cellSize = 0.08f;
  const struct {
    const char* what;
    NavGeometry geometry;
    NavMeshSettings settings;
  } cases[] = {{"moved wall", moved, {}}, {"turned wall", turned, {}}, {"a crate more", crate, {}},
               {"wider agent", Room(), wider}, {"finer cells", Room(), finer}};
  for (const auto& c : cases) {
    // A new capture for each case keeps the messages of one from counting in the next.
    LogCapture log;
    auto mesh = Load(c.geometry, c.settings);
    ASSERT_NE(mesh, nullptr) << c.what;
    EXPECT_FALSE(mesh->stats().baked) << c.what;
    EXPECT_EQ(TileBytes(*mesh), Built(c.geometry, c.settings)) << c.what;
    EXPECT_TRUE(log.Errors().empty()) << c.what << ": a stale bake is no fault";
  }
}

// A damaged bake is refused with its file and place, and the mesh is built as if there were none:
// nothing Detour reads can point outside the arrays.
TEST_F(NavMeshBakeTest, ABrokenBakeIsReportedWithItsPlaceAndTheMeshIsBuilt) {
  const std::string good = ReadAll(path);
  const Json baked = Json::parse(good);
  // A case either alters a copy of the parsed bake through damage or replaces the whole file with
  // text. The place reported can differ from the number altered: detailMeshes[1] is changed, but
  // the fault is placed at /detailMeshes/0.
  const struct {
    const char* fault;
    std::function<void(Json&)> damage;
    const char* text;
  } cases[] = {
      {": /polygons/0: no such vertex", [](Json& j) { j["polygons"][0] = 60000; }, nullptr},
      {": /polygons/6: no such neighbour", [](Json& j) { j["polygons"][6] = 4000; }, nullptr},
      {": /detailTriangles/0: no such corner", [](Json& j) { j["detailTriangles"][0] = 250; }, nullptr},
      {": /detailMeshes/0: does not fit", [](Json& j) { j["detailMeshes"][1] = 60000; }, nullptr},
      {": /vertices/0: expected a whole number from 0 to 65535", [](Json& j) { j["vertices"][0] = -1; }, nullptr},
      {": /areas: expected an array", [](Json& j) { j.erase("areas"); }, nullptr},
      {": /polygons: expected twice vertsPerPolygon", [](Json& j) { j["polygons"].erase(0); }, nullptr},
      {": /format: expected", [](Json& j) { j["format"] = "something else"; }, nullptr},
      {"room.json", nullptr, "{\"format\": "},
  };
  for (const auto& c : cases) {
    Json damaged = baked;
    if (c.damage) c.damage(damaged);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before Load reads it.
    std::ofstream(path, std::ios::trunc) << (c.text ? std::string(c.text) : damaged.dump());
    LogCapture log;
    auto mesh = Load(Room());
    ASSERT_NE(mesh, nullptr) << c.fault;
    EXPECT_FALSE(mesh->stats().baked) << c.fault;
    EXPECT_EQ(TileBytes(*mesh), Built(Room())) << c.fault;
    EXPECT_TRUE(log.HasError(path)) << c.fault << ": the file is named";
    EXPECT_TRUE(log.HasError(c.fault)) << c.fault << "; got: " << (log.Errors().empty() ? "" : log.Errors()[0]);
  }
}

}  // namespace
