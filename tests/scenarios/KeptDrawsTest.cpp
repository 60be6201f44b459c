#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "enemy/EnemyView.h"
#include "platform/math/Vector2.h"
#include "platform/render/RecordingBackend.h"
#include "platform/render/RenderSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelGuards.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/LevelView.h"

namespace {

using Platform::RenderSystem;
using Platform::Vector2;
using TestSupport::RecordingBackend;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kStick = 100;

// A renderer keeps the camera's sorted draws from frame to frame and works out again only what
// changed. On a real level, with the guards on their rounds and the player walking at them (the
// camera follows him, guards show and hide, footprints come and go, hits flash), every frame it
// draws must be the one a renderer made that frame draws.
TEST(KeptDrawsTest, AWalkThroughALevelDrawsWhatAFreshRendererDraws) {
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), TestSupport::GameRun::StageRecord(8, 40));
  TestSupport::GameRun game(data.root());
  ASSERT_TRUE(game.PlayStage(kStart));

  RenderSystem kept(game.engine(), std::make_unique<RecordingBackend>());
  auto& keptBackend = static_cast<RecordingBackend&>(kept.backend());
  int frame = 0, compared = 0, mostMeshes = 0;
  auto step = [&] {
    game.runner->Step();
    kept.Render();
    ++frame;
    if (frame % 3 != 0) return;
    RenderSystem fresh(game.engine(), std::make_unique<RecordingBackend>());
    fresh.Render();
    ASSERT_TRUE(TestSupport::SameDrawing(keptBackend, static_cast<RecordingBackend&>(fresh.backend())))
        << "frame " << frame;
    ASSERT_EQ(std::memcmp(&kept.stats(), &fresh.stats(), sizeof(Platform::RenderStats)), 0) << "frame " << frame;
    ++compared;
    mostMeshes = std::max(mostMeshes, kept.stats().meshesDrawn);
  };
  for (int i = 0; i < 240 && !HasFatalFailure(); ++i) step();

  auto& manager = game.context().Get<Game::GameManager>();
  auto player = [&] { return manager.Player()->View().Position(); };
  const Vector2 from = player();
  game.runner->SetPointer(true, kThumb);
  step();
  for (int leg = 0; leg < 3 && !HasFatalFailure(); ++leg) {
    const Platform::Ref<Game::Enemy::EnemyView> nearest = TestSupport::NearestLivingGuard(player());
    if (!nearest) break;
    const std::vector<Vector2> route = TestSupport::Route(
        game.engine(), Game::LevelView::instance->sceneObject().scene(), player(), nearest->Position());
    TestSupport::SteerFrames(*game.runner, kThumb, kStick, player, route, 240, step, [&] { return HasFatalFailure(); });
  }
  game.runner->SetPointer(false, kThumb);
  for (int i = 0; i < 120 && !HasFatalFailure(); ++i) step();

  EXPECT_GT(Vector2::Distance(from, player()), 5.0f) << "the player walked, and the camera with him";
  EXPECT_GT(compared, 300);
  EXPECT_GT(mostMeshes, 100);
}

}  // namespace
