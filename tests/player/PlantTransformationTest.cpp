#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Time.h"
#include "player/PlantTransformation.h"
#include "player/support/PlayerScene.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace Game::Player {
namespace {

// Frames of an eighth of a second: game times add up exactly, so "more than half a second" can be
// told from "half a second".
constexpr float kFrame = 0.125f;

// The player prefab in a level being played, with the disguise of the plant bonus switched on. No
// controller moves him: the test moves his object.
class PlantTransformationTest : public PlayerTesting::PlayerScene {
 protected:
  PlantTransformationTest() {
    hud->player = model;
    plant = playerObject->GetComponent<PlantTransformation>();
    plant->SetEnabled(true);
    character = &playerObject->transform().Find("Body")->sceneObject();
    plantPivot = &playerObject->transform().Find("Plant")->sceneObject();
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runner.Step(kFrame);
  }
  void MoveBy(float dx) {
    Platform::Vector3 at = playerObject->transform().position();
    at.x += dx;
    playerObject->transform().SetPosition(at);
  }
  float CharacterScale() const { return character->transform().localScale().x; }
  float PlantScale() const { return plantPivot->transform().localScale().x; }

  PlantTransformation* plant = nullptr;
  Platform::SceneObject* character = nullptr;
  Platform::SceneObject* plantPivot = nullptr;
};

TEST_F(PlantTransformationTest, StandingStillForMoreThanHalfASecondTurnsHimIntoAPlant) {
  ASSERT_TRUE(plant->turnParticle);
  EXPECT_FALSE(plantPivot->activeSelf());
  MoveBy(1);
  Step();
  // Exactly half a second after the last movement he is still himself.
  Step(4);
  EXPECT_FALSE(playerView->isPlant());
  EXPECT_FALSE(plant->turnParticle->isPlaying());

  Step();
  EXPECT_TRUE(playerView->isPlant());
  EXPECT_TRUE(plant->turnParticle->isPlaying());
  EXPECT_TRUE(plantPivot->activeSelf());
  EXPECT_EQ(CharacterScale(), 1);
  EXPECT_EQ(PlantScale(), 0);

  // Over a quarter second the character shrinks to nothing as the plant grows to full size.
  Step();
  EXPECT_GT(CharacterScale(), 0);
  EXPECT_LT(CharacterScale(), 1);
  EXPECT_GT(PlantScale(), 0);
  EXPECT_LT(PlantScale(), 1);
  Step();
  EXPECT_EQ(character->transform().localScale(), Platform::Vector3::Zero());
  EXPECT_EQ(plantPivot->transform().localScale(), Platform::Vector3::One());
  EXPECT_TRUE(playerView->isPlant());
}

TEST_F(PlantTransformationTest, ADriftBelowTheThresholdIsNoMovement) {
  MoveBy(1);
  Step();
  // 0.001 units a frame: a squared displacement of 1e-6.
  for (int i = 0; i < 5; ++i) {
    MoveBy(0.001f);
    Step();
  }
  EXPECT_TRUE(playerView->isPlant());
}

TEST_F(PlantTransformationTest, TheFirstMovementTurnsHimBackAndThePlantShrinksAwayWhateverItWasDoing) {
  // Moving once the plant stands, and while it is still growing.
  for (int growingFrames : {2, 1}) {
    MoveBy(1);
    Step(6 + growingFrames);
    ASSERT_TRUE(playerView->isPlant()) << growingFrames;

    MoveBy(0.01f);
    Step();
    EXPECT_FALSE(playerView->isPlant()) << growingFrames;
    EXPECT_TRUE(character->activeSelf());
    // The change back takes 0.35 seconds; then the plant is hidden.
    MoveBy(1);
    Step(2);
    EXPECT_TRUE(plantPivot->activeSelf()) << growingFrames;
    MoveBy(1);
    Step();
    EXPECT_FALSE(plantPivot->activeSelf()) << growingFrames;
    EXPECT_EQ(PlantScale(), 0) << growingFrames;
    EXPECT_EQ(character->transform().localScale(), Platform::Vector3::One()) << growingFrames;
    EXPECT_FALSE(playerView->isPlant());
  }
  // Standing still again, the plant comes back.
  Step(5 + 2);
  EXPECT_TRUE(playerView->isPlant());
  EXPECT_TRUE(plantPivot->activeSelf());
  EXPECT_EQ(PlantScale(), 1);
}

TEST_F(PlantTransformationTest, ADeadPlayerAHiddenInGameMenuOrASwitchedOffDisguiseNeitherStartsNorEnds) {
  struct Case {
    std::string name;
    int health;
    bool menuShown;
    bool enabled;
  };
  for (const Case& c : {Case{"dead", 0, true, true}, Case{"menu hidden", 3, false, true},
                        Case{"switched off", 3, true, false}}) {
    for (bool startAsPlant : {false, true}) {
      model->Health = 3;
      hud->gameMenu->SetActive(true);
      plant->SetEnabled(true);
      MoveBy(1);
      Step(startAsPlant ? 6 : 1);
      ASSERT_EQ(playerView->isPlant(), startAsPlant) << c.name;

      model->Health = c.health;
      hud->gameMenu->SetActive(c.menuShown);
      plant->SetEnabled(c.enabled);
      if (startAsPlant) MoveBy(1);
      Step(8);
      EXPECT_EQ(playerView->isPlant(), startAsPlant) << c.name;
      EXPECT_EQ(plantPivot->activeSelf(), startAsPlant) << c.name;

      // Back in play, his first movement counts as usual.
      model->Health = 3;
      hud->gameMenu->SetActive(true);
      plant->SetEnabled(true);
      MoveBy(1);
      Step(4);
      EXPECT_FALSE(playerView->isPlant()) << c.name;
    }
  }
}

// The first level on the real game scene, played from the main menu with the scripted pointer, by a
// player with or without the plant bonus in his stored record (at a stage that offers no bonus).
class PlantDisguiseScenarioTest : public ::testing::Test {
 protected:
  void Play(bool hide) {
    {
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(data.root(), clock);
      store.SetString(GameModel::kStoreKey, std::string(R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,)") +
                                                R"("Level":1,"TotalLevels":10,"Cash":0,"Progress":1,"Hide":)" +
                                                (hide ? "true" : "false") + "}");
      store.Save();
    }
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    ASSERT_TRUE(StepUntil([&] { return Playing() && !Transition().activeSelf(); }, 10));
    game->Tap({540, 460});
    ASSERT_TRUE(UI::GameHud::instance->gameMenu->activeSelf());
  }

  Injection::Context& Context() { return *game->start()->Context(); }
  bool Playing() {
    const auto& states = Context().Get<Game::States::GameStateManager>();
    return dynamic_cast<Game::States::GamePlayState*>(states.Current()) != nullptr;
  }
  Platform::SceneObject& Transition() { return *UI::GameHud::instance->sceneObject().scene().Find("Transition"); }
  PlayerView& View() { return Context().Get<GameManager>().Player()->View(); }
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(PlantDisguiseScenarioTest, WithTheBonusTheStandingPlayerBecomesAPlantAndHisFirstStepEndsIt) {
  Play(true);
  ASSERT_TRUE(View().plant);
  EXPECT_TRUE(View().plant->enabled());
  // He stands through his opening strike: half a second in he is a plant, and can strike nobody.
  const float started = Platform::Time::time();
  ASSERT_TRUE(StepUntil([&] { return View().isPlant(); }, 2));
  EXPECT_GT(Platform::Time::time() - started, PlantTransformation::kIdleDelay);
  EXPECT_TRUE(View().transform().Find("Plant")->sceneObject().activeSelf());
  EXPECT_FALSE(Context().Get<GameManager>().IsPlayerCanAttackEnemy(nullptr, false));
  game->runner->StepFrames(60);
  ASSERT_TRUE(View().isPlant());

  // The stick: in the first frame he moves by more than the threshold he is himself again.
  game->runner->SetPointer(true, {540, 700});
  game->runner->Step();
  game->runner->SetPointer(true, {540, 800});
  Platform::Vector3 before = View().transform().position();
  for (int frame = 0; frame < 120 && View().isPlant(); ++frame) {
    game->runner->Step();
    const Platform::Vector3 now = View().transform().position();
    const bool moved = (now - before).SqrMagnitude() > PlantTransformation::kMoveThreshold;
    EXPECT_EQ(View().isPlant(), !moved) << frame;
    before = now;
  }
  EXPECT_FALSE(View().isPlant());
  game->runner->SetPointer(false, {540, 800});
}

TEST_F(PlantDisguiseScenarioTest, WithoutTheBonusHeNeverBecomesAPlant) {
  Play(false);
  ASSERT_TRUE(View().plant);
  EXPECT_FALSE(View().plant->enabled());
  game->runner->StepFrames(180);
  EXPECT_FALSE(View().isPlant());
  EXPECT_FALSE(View().transform().Find("Plant")->sceneObject().activeSelf());
}

}  // namespace
}  // namespace Game::Player
