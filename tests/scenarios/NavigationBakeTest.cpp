// Every shipped level, opened as a player reaches it from the game scene, walks the mesh baked for
// it in assets/navigation (tools/bake-navigation), and that mesh is the one Recast builds from the
// level as it stands: a level changed without baking it again fails here.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/StaticGeometry.h"
#include "platform/scene/SceneManager.h"
#include "support/GameRun.h"
#include "support/Stepping.h"
#include "support/TempAssets.h"
#include "units/LevelView.h"

namespace {

// Copies the raw bytes of tile 0, so two meshes can be compared by content instead of by pointer.
// The cast to const selects Detour's public getTile; its non-const overload is private.
std::vector<unsigned char> TileBytes(const Platform::NavMesh& mesh) {
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh.detour()).getTile(0);
  return {tile->data, tile->data + tile->dataSize};
}

class NavigationBakeTest : public ::testing::TestWithParam<int> {};

TEST_P(NavigationBakeTest, TheLevelWalksItsBakedMeshWhichIsTheMeshRecastBuilds) {
  const int level = GetParam();
  TestSupport::TempAssets data;
  // LevelProgress counts from zero while Level counts from one, so level 3 is stored with
  // LevelProgress 2.
  TestSupport::GameRun::StoreRecord(data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":)" +
                                                     std::to_string(level - 1) + R"(,"Level":)" +
                                                     std::to_string(level) + R"(,"TotalLevels":10,"Cash":0})");
  TestSupport::GameRun game(data.root());
  game.Open();
  // The instance is dereferenced on the next line, so a level that does not open within the limit
  // has to end the test here.
  ASSERT_TRUE(TestSupport::StepUntil(*game.runner, [] { return Game::LevelView::instance != nullptr; }, 5));
  Platform::Scene& scene = Game::LevelView::instance->sceneObject().scene();
  ASSERT_EQ(scene.buildIndex(), level);
  auto* navigation = game.runner->engine().FindSubsystem<Platform::NavigationSystem>();
  ASSERT_NE(navigation, nullptr);
  const Platform::NavMesh* mesh = navigation->MeshOf(scene);
  ASSERT_NE(mesh, nullptr);
  // A missing bake does not stop the test: the comparison at the end still runs and reports as
  // well.
  EXPECT_TRUE(mesh->stats().baked) << scene.name() << " has no bake of its present shape: run tools/bake-navigation";

  Platform::NavMeshSettings settings;
  std::string error;
  // The settings come from the scene's own "navigation" entry, so the geometry and the fresh build
  // below use that level's values.
  ASSERT_TRUE(Platform::NavMeshSettings::Read(scene.settings()["navigation"], scene.name(), "/settings/navigation",
                                              settings, error))
      << error;
  Platform::NavGeometry geometry = Platform::GatherStaticGeometry(scene, settings);
  // With no baked file named, Build has to run Recast. Left in place, the name could bring back
  // the bake itself, and the comparison would be of the bake with itself.
  geometry.bakedFile.clear();
  auto built = Platform::NavMesh::Build(geometry, settings, error);
  ASSERT_NE(built, nullptr) << error;
  EXPECT_FALSE(built->stats().baked);
  EXPECT_EQ(TileBytes(*mesh), TileBytes(*built)) << scene.name() << ": the baked mesh is not the one Recast builds";
}

// Range leaves out its end, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, NavigationBakeTest, ::testing::Range(1, 11));

}  // namespace
