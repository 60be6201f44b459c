#include <gtest/gtest.h>

#include "platform/content/JsonFile.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

using namespace Platform;

namespace {

NavBox Box(Vector3 center, Vector3 half, float yaw = 0) { return {center, half, Quaternion::Euler(0, yaw, 0)}; }

NavGeometry Room() {
  NavGeometry geometry;
  geometry.floors.push_back(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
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
  EXPECT_GE(at.z, 0.25f + 0.4f - 0.1f);
  EXPECT_LE(at.z, 0.25f + 0.4f + 0.1f);
}

TEST(NavMeshTest, PathsGoRoundObstaclesIncludingTurnedOnes) {
  std::string error;
  auto open = NavMesh::Build({{Box({0, -0.5f, 0}, {10, 0.5f, 10})}, {}}, NavMeshSettings{}, error);
  ASSERT_NE(open, nullptr) << error;
  EXPECT_NEAR(open->PathLength({0, 0, -3}, {0, 0, 3}), 6.0f, 1e-3f);

  auto walled = NavMesh::Build(Room(), NavMeshSettings{}, error);
  ASSERT_NE(walled, nullptr) << error;
  // Round the end of the wall and its radius: at least twice the hypotenuse to the corner.
  const float around = 2.0f * std::sqrt(5.4f * 5.4f + 3.0f * 3.0f);
  EXPECT_GT(walled->PathLength({0, 0, -3}, {0, 0, 3}), around - 0.2f);

  // The same wall turned a quarter: the straight line along z is free again.
  NavGeometry turned = Room();
  turned.obstacles[0].rotation = Quaternion::Euler(0, 90, 0);
  auto mesh = NavMesh::Build(turned, NavMeshSettings{}, error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_NEAR(mesh->PathLength({-3, 0, -3}, {-3, 0, 3}), 6.0f, 1e-3f);
  EXPECT_GT(mesh->PathLength({-3, 0, 0}, {3, 0, 0}), 2.0f * std::sqrt(3.0f * 3.0f + 5.4f * 5.4f) - 0.2f)
      << "and the way across is blocked";
}

TEST(NavMeshTest, ABuildThatCannotSucceedSaysWhy) {
  std::string error;
  EXPECT_EQ(NavMesh::Build({{}, {Box({0, 1, 0}, {1, 1, 1})}}, NavMeshSettings{}, error), nullptr);
  EXPECT_EQ(error, "there is no floor to walk on");
  NavMeshSettings wide;
  wide.agentRadius = 2;
  EXPECT_EQ(NavMesh::Build({{Box({0, -0.5f, 0}, {1, 0.5f, 1})}, {}}, wide, error), nullptr);
  EXPECT_NE(error.find("no walkable area is left"), std::string::npos) << error;
  NavGeometry broken = Room();
  broken.obstacles[0].halfExtents.x = NAN;
  broken.obstacles[0].source = "Walls/North";
  EXPECT_EQ(NavMesh::Build(broken, NavMeshSettings{}, error), nullptr);
  EXPECT_EQ(error, "the obstacle box of \"Walls/North\" has a non-finite position or a negative size");
  // Extents whose cell count passes what Recast can count or allocate are refused before it is asked.
  for (float reach : {1e5f, 1e30f}) {
    NavGeometry huge = Room();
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
  EXPECT_FLOAT_EQ(settings.EffectiveCellHeight(), 0.075f);
  EXPECT_TRUE(settings.hasFloor);
  EXPECT_FLOAT_EQ(settings.floor[2], 20.0f);

  struct Case {
    const char* json;
    const char* error;
  };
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

}  // namespace
