#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace {

constexpr int kHiddenLayer = 12;

// The guards of the real levels as the player meets them on the game scene.
class HiddenGuardsTest : public ::testing::Test {
 protected:
  HiddenGuardsTest() : game(std::make_unique<TestSupport::GameRun>(data.root())) {}

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(HiddenGuardsTest, TheGameCameraLeavesOutTheHiddenLayerAlone) {
  game->Open();
  game->runner->StepFrames(2);
  const Platform::Camera* camera = Platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  for (int layer = 0; layer < 32; ++layer) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(camera->DrawsLayer(layer), layer != kHiddenLayer);
  }
}

}  // namespace
