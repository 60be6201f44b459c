/*
 * Plays the first level on the real game scene with a scripted pointer and checks how guards out
 * of the player's sight are drawn and tracked. The fixture stores a record, opens the game and
 * taps through to play; its helpers then read guards, body layers and footprints straight from the
 * live scene. One test checks which layers the main camera draws. The other follows a patrol from
 * hidden, with prints around it, to visible, with none left. Both depend on a hidden guard's body
 * being on the one layer the camera skips.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "enemy/EnemyView.h"
#include "enemy/Footstep.h"
#include "enemy/FootstepsController.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerRadar.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/EnemyVisualizer.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

constexpr int kHiddenLayer = 12;
const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};

// The guards of the first level as the player meets them on the real game scene, with the
// scripted pointer; the record gives him health enough to be shot at for a while.
class HiddenGuardsTest : public ::testing::Test {
 protected:
  HiddenGuardsTest() {
    // The record has to be in the data folder before the GameRun below is built on that same
    // folder.
    TestSupport::GameRun::StoreRecord(
        data.root(), R"({"MaxHealth":40,"Health":40,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":5})");
    game = std::make_unique<TestSupport::GameRun>(data.root());
  }

  // ASSERT_TRUE leaves only this function when it fails, so a calling test carries on after a
  // failed start.
  void StartLevel() {
    game->Open();
    game->runner->Step();
    game->SkipBonusChoices();
    ASSERT_TRUE(StepUntil([&] { return In<Game::States::GamePlayState>(); }, 10));
    // The play state can begin while the opening transition still covers the screen, so the tap
    // waits.
    StepGameSeconds(1.5f);
    game->Tap(kStart);
    ASSERT_TRUE(Game::UI::GameHud::instance->gameMenu->activeSelf());
  }
  template <class T>
  bool In() {
    return game->InState<T>();
  }
  Game::Player::PlayerView& Player() {
    return game->start()->Context()->Get<Game::GameManager>().Player()->View();
  }
  // Entries in Enemies can be empty, hence the null test before the name is read. An unknown name
  // fails the test but still yields some guard, as a reference must be returned.
  EnemyVisualizer& Guard(const std::string& name) {
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->sceneObject().name() == name) return *enemy->GetComponent<EnemyVisualizer>();
    ADD_FAILURE() << "no guard " << name;
    return *Platform::FindFirst<EnemyVisualizer>();
  }
  // The layer is read from the "Model" child, not from the guard's own object.
  static int BodyLayer(const EnemyVisualizer& guard) {
    return guard.transform().Find("Model")->sceneObject().layer();
  }
  // Footprints whose spot lies within `reach` of the guard's floor position.
  static int PrintsNear(const EnemyVisualizer& guard, float reach) {
    const Platform::Vector3 at = guard.transform().position();
    int count = 0;
    // Distance is taken on the floor plane, x and z, so height plays no part. Each comparison adds
    // 1 or 0: with reach 3, a print 2.9 away counts and one exactly 3 away does not.
    for (const Game::Enemy::Footstep* print : Platform::FindAll<Game::Enemy::Footstep>())
      count += Vector2::Distance({print->spawnPosition.x, print->spawnPosition.z}, {at.x, at.z}) < reach;
    return count;
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }
  void StepGameSeconds(float seconds) { game->StepGameSeconds(seconds); }

  // Declared before game so that it is destroyed after it: the run ends while its data folder
  // still exists.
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

TEST_F(HiddenGuardsTest, AFarPatrolIsHiddenAndLeavesPrintsUntilThePlayerComesNearAndSeesIt) {
  StartLevel();
  EnemyVisualizer& patrol = Guard("Patrol Guard");
  EnemyVisualizer& standing = Guard("Standing Guard");
  for (const EnemyVisualizer* guard : {&patrol, &standing}) {
    EXPECT_FALSE(guard->IsVisible()) << guard->sceneObject().name();
    EXPECT_EQ(BodyLayer(*guard), kHiddenLayer) << guard->sceneObject().name();
  }
  // Beyond the radar's reach the patrol walks between its posts, betrayed only by its prints.
  EXPECT_TRUE(StepUntil([&] { return PrintsNear(patrol, 3) >= 3; }, 5));
  EXPECT_FALSE(patrol.IsVisible());
  EXPECT_EQ(PrintsNear(standing, 3), 0) << "a guard standing still leaves none";

  // The player walks east toward the patrol's posts: the radar shows it, and it leaves no more.
  game->runner->SetPointer(true, kThumb);
  // The press needs a frame of its own at kThumb, so that the next position, 100 to the right,
  // reads as a push east from there.
  game->runner->Step();
  game->runner->SetPointer(true, kThumb + Vector2(100, 0));
  ASSERT_TRUE(StepUntil([&] { return patrol.IsVisible(); }, 3));
  game->runner->SetPointer(false, kThumb);
  // Its capsule (radius 0.4) within the radar's sphere.
  const float reach = Game::Player::PlayerVisualizer::instance->radar->radius + 0.4f;
  // The floor position pairs world x with world z, and the 0.01 absorbs rounding.
  EXPECT_LE(Vector2::Distance(Player().Position(), {patrol.transform().position().x, patrol.transform().position().z}),
            reach + 0.01f);
  EXPECT_NE(BodyLayer(patrol), kHiddenLayer);
  // Waits just over one print's lifetime, so even a print made right before the sighting is gone.
  // The search below covers the whole scene, not only this patrol's surroundings.
  StepGameSeconds(patrol.GetComponent<Game::Enemy::FootstepsController>()->stepDeleteTimer + 0.1f);
  EXPECT_TRUE(patrol.IsVisible());
  EXPECT_TRUE(Platform::FindAll<Game::Enemy::Footstep>().empty()) << "the prints made before have faded, and none are new";
}

}  // namespace
