/*
 * Loads a build list that names three layers, then checks lookups between names and numbers, masks
 * built from names, and bit tests on ready-made masks.
 */
#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"
#include "platform/runner/HeadlessRunner.h"
#include "support/TempAssets.h"

using namespace Platform;

TEST(LayerMaskTest, NamesComeFromTheBuildList) {
  TestSupport::TempAssets assets;
  assets.Write("build.json", R"({"scenes": ["level.json"], "layers": {"8": "Player", "9": "Enemy", "10": "Wall"}})");
  HeadlessRunner runner(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
  // The static lookups below take no engine, so this load must come first.
  ASSERT_TRUE(runner.engine().LoadBuildList());
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  // Resolves although the JSON names only layers 8 to 10.
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(9), "Enemy");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask("Player"), 1 << 8);
  // An unknown name adds no bit: 256 | 1024 = 1280.
  EXPECT_EQ(LayerMask::GetMask("Player", "Wall", "Nobody"), (1 << 8) | (1 << 10));
  EXPECT_EQ(~LayerMask::GetMask("Player"), static_cast<int>(~(1u << 8)));
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers, static_cast<int>(~(1u << 2)));
  EXPECT_TRUE(LayerMask::Contains(LayerMask::kAllLayers, 31));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 2));
  // Layers run from 0 to 31, so 32 is in no mask, even one with every bit set.
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kAllLayers, 32));
}
