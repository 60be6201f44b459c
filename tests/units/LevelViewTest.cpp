/*
 * Runs the shipped game headlessly and looks at how a level scene joins the game scene and what
 * the level offers once it plays. A test first writes the record or level file it needs, then
 * builds a GameRun over two temporary folders, one for assets and one for user data, opens a scene
 * by build index and steps frames until play begins. Index 0 is the game scene and the higher ones
 * are levels, picked by the record's Level. LevelView::instance is then the way to the lift and
 * the player.
 */
#include "units/LevelView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "units/GameModel.h"

namespace Game {
namespace {

// The shipped assets with a build of five scenes: the game scene and the first level four times.
class LevelViewTest : public ::testing::Test {
 protected:
  // Works on a copy, so tests can replace files without touching the shipped ones. The build list
  // is written after the copy, which would otherwise overwrite it.
  LevelViewTest() {
    std::filesystem::copy("assets", assets.root(), std::filesystem::copy_options::recursive |
                                                       std::filesystem::copy_options::overwrite_existing);
    // Indices 1 to 4 hold the same level, so a test that tells them apart depends on the index
    // alone.
    assets.Write("build.json", R"({"scenes": ["scenes/game.json", "levels/level01.tmj", "levels/level01.tmj",
                                            "levels/level01.tmj", "levels/level01.tmj"],
                                 "layers": {"8": "Player", "9": "Enemy", "10": "Wall", "11": "Cash"}})");
  }
  std::string Stored() {
    Platform::FixedWallClock clock(0);
    return Platform::PreferencesStore(data.root(), clock).GetString(GameModel::kStoreKey);
  }
  bool Playing() {
    GameStartBehaviour* start = game->start();
    // In the first frames the start object or its context may not exist yet. A missing current
    // state also gives false, since dynamic_cast turns null into null.
    return start && start->Context() &&
           dynamic_cast<States::GamePlayState*>(start->Context()->Get<States::GameStateManager>().Current());
  }

  TestSupport::TempAssets assets;
  TestSupport::TempAssets data;
  // Built inside each test and not in the fixture, because records and levels have to be on disk
  // before the game opens. It is declared last, so it is destroyed before the folders it uses.
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(LevelViewTest, ALevelOpenedOnItsOwnIsStoredAndPlayedFromTheGameScene) {
  {
    Platform::FixedWallClock clock(0);
    Platform::PreferencesStore store(data.root(), clock);
    // The record says level 1 while scene 3 is opened, so the stored Level has to change.
    store.SetString(GameModel::kStoreKey, R"({"MaxHealth":4,"Health":4,"World":2,"LevelProgress":5,"Level":1})");
    store.Save();
  }
  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open(3);
  // After one frame the level is still alone, but the record already names it.
  game->runner->Step();
  ASSERT_EQ(Platform::SceneManager::sceneCount(), 1);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(0).buildIndex(), 3);
  // Only Level changes, from 1 to 3; World and LevelProgress are kept, and members the record
  // lacked are written with their defaults.
  EXPECT_EQ(Stored(), R"({"MaxHealth":4,"Health":4,"World":2,"LevelProgress":5,"Level":3,"TotalLevels":10,)"
                      R"("Cash":0,"Progress":0,"Hide":false,"Sound":true,"Vibro":true})");

  // Within these frames the game scene takes first place and level 3 is loaded beside it.
  game->runner->StepFrames(3);
  ASSERT_TRUE(Playing());
  ASSERT_EQ(Platform::SceneManager::sceneCount(), 2);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(0).buildIndex(), 0);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 3);
  // The instance has to belong to the level now loaded, not to the one opened at first.
  EXPECT_EQ(&LevelView::instance->sceneObject().scene(), &Platform::SceneManager::GetSceneAt(1));
}

TEST_F(LevelViewTest, BesideTheGameSceneALevelOfAnyIndexJustPlays) {
  {
    Platform::FixedWallClock clock(0);
    Platform::PreferencesStore store(data.root(), clock);
    store.SetString(GameModel::kStoreKey, R"({"MaxHealth":3,"Health":3,"Level":2})");
    store.Save();
  }
  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open(0);
  game->runner->StepFrames(2);
  ASSERT_TRUE(Playing());
  // Kept for comparison: a restart of the game would leave another start object.
  GameStartBehaviour* start = game->start();
  game->runner->StepFrames(10);
  EXPECT_EQ(game->start(), start) << "the game was not restarted";
  ASSERT_EQ(Platform::SceneManager::sceneCount(), 2);
  // The record's Level 2 selects build index 2.
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 2);
}

TEST_F(LevelViewTest, TheLiftDoorsCloseAndTheCabinClimbs) {
  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open(0);
  game->runner->StepFrames(2);
  ASSERT_TRUE(LevelView::instance && LevelView::instance->Lift);
  Platform::Animator& animator = *LevelView::instance->Lift->GetComponent<Platform::Animator>();
  Platform::Transform& cabin = *LevelView::instance->Lift->sceneObject().transform().Find("Cabin");
  // Taken before the doors close, since the climb is measured from here.
  const float restHeight = cabin.localPosition().y;
  LevelView::instance->CloseLiftDoor();
  // Long enough for the doors to close and the cabin to rise by more than one unit.
  game->StepGameSeconds(3.5f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"));
  EXPECT_GT(cabin.localPosition().y, restHeight + 1);
}

TEST_F(LevelViewTest, TheLiftsLabelShowsTheNextFloorHalfASecondIn) {
  {
    Platform::FixedWallClock clock(0);
    Platform::PreferencesStore store(data.root(), clock);
    // The label shows the stored level plus one, 4 + 1 = 5, although the build's last index is 4.
    store.SetString(GameModel::kStoreKey, R"({"MaxHealth":3,"Health":3,"Level":4})");
    store.Save();
  }
  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open(0);
  game->runner->StepFrames(2);
  ASSERT_TRUE(Playing());
  Platform::TextMesh& label =
      *LevelView::instance->Lift->sceneObject().transform().Find("Next Floor")->sceneObject().GetComponent<Platform::TextMesh>();
  // Game time, whatever the time scale.
  const float start = Platform::Time::time();
  while (Platform::Time::time() < start + 0.45f) game->runner->Step();
  // The checks stand 0.05 s either side of the half second, which leaves room for the length of a
  // frame.
  EXPECT_EQ(label.text, "");
  while (Platform::Time::time() < start + 0.55f) game->runner->Step();
  EXPECT_EQ(label.text, "5");
}

TEST_F(LevelViewTest, ThePlayersPlacementIsRecordedWhenTheLevelIsCreated) {
  // The level links its Lift but no Player, yet Player has to be set once the level exists.
  assets.Write("levels/player.json", R"({"objects": [
    {"name": "Level", "components": [{"type": "LevelView", "Lift": "@Lift:LiftView"}]},
    {"prefab": "prefabs/player.json", "position": [3, 1.5, -2], "rotation": [10, 30, 5]},
    {"name": "Lift", "position": [0, 0, 6], "components": [{"type": "LiftView", "Radius": 1.5}]}]})");
  // With no record in the data folder a new game starts at level 1, which is this file's index.
  assets.Write("build.json", R"({"scenes": ["scenes/game.json", "levels/player.json"],
                                 "layers": {"8": "Player", "9": "Enemy", "10": "Wall", "11": "Cash"}})");
  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open(0);
  game->runner->StepFrames(2);
  ASSERT_TRUE(LevelView::instance);
  ASSERT_TRUE(LevelView::instance->Player);
  const Player::PlayerView& player = *LevelView::instance->Player;
  EXPECT_EQ(&player.sceneObject().scene(), &LevelView::instance->sceneObject().scene());
  EXPECT_NEAR(player.StartPosition().x, 3, 1e-5);
  // Positions on the ground are x and z: (3, 1.5, -2) becomes (3, -2), and the height is dropped.
  EXPECT_NEAR(player.StartPosition().y, -2, 1e-5);
  // Of the angles 10, 30 and 5, only the turn about the vertical axis is recorded.
  EXPECT_NEAR(player.StartRotation(), 30, 1e-4);
  EXPECT_EQ(LevelView::instance->Lift->Position(), Platform::Vector2(0, 6));
}

}  // namespace
}  // namespace Game
