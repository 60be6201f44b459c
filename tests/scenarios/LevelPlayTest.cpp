#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/states/GameLoadState.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/JsonFile.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/AnalyticsEvents.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "ui/HealthBarPlayer.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

// The main menu's start control and the lose screen's retry control, at the reference screen.
const Vector2 kStart{540, 460};
const Vector2 kRetry{540, 830};
// Where the thumb lands, and a full stick straight up the screen (beyond the joystick's maxRadius).
const Vector2 kThumb{540, 700};
const Vector2 kStickUp{540, 800};

// The level is played from the main menu on the real game scene and level scenes, with the
// scripted pointer on the simulated clock.
class LevelPlayTest : public ::testing::Test {
 protected:
  void Store(const std::string& record) {
    TestSupport::GameRun::StoreRecord(data.root(), record);
  }
  std::string StoredModel() {
    std::string text, error;
    Platform::ReadStorageFile(data.root() + "/" + Platform::PreferencesStore::kFileName, text, error);
    const std::size_t at = text.find("\"model\": ");
    if (at == std::string::npos) return "";
    std::string line = text.substr(at + 9, text.find('\n', at) - at - 9);
    if (!line.empty() && line.back() == ',') line.pop_back();
    return line;
  }

  Injection::Context& Context() { return *game->start()->Context(); }
  Game::States::GameState* State() { return Context().Get<Game::States::GameStateManager>().Current(); }
  template <class T>
  bool In() {
    return dynamic_cast<T*>(State()) != nullptr;
  }
  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::Player::PlayerView& Player() { return Manager().Player()->View(); }
  Platform::SceneObject& Find(const std::string& path) {
    Platform::SceneObject* found = Hud().sceneObject().scene().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }

  // Steps frames until `done` holds; fails after `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }
  void StepGameSeconds(float seconds) { game->StepGameSeconds(seconds); }

  // From the start of the game to the level being played at the in-game menu; the stages' bonus
  // choices are had in advance (their own scenario is the bonus choice's).
  void StartLevel() {
    if (!game) {
      game = std::make_unique<TestSupport::GameRun>(data.root());
      game->Open();
      game->runner->Step();
      game->SkipBonusChoices();
    }
    ASSERT_TRUE(StepUntil([&] { return In<Game::States::GamePlayState>() && !Shown("Transition"); }, 10));
    ASSERT_TRUE(Hud().mainMenu->activeSelf());
    game->Tap(kStart);
    ASSERT_TRUE(Hud().gameMenu->activeSelf());
  }

  // Steers the player round the level's walls until he is within the lift's radius, and lets go.
  void WalkToTheLift() {
    const Game::LiftView& lift = *Game::LevelView::instance->Lift;
    const auto route = TestSupport::Route(game->engine(), lift.sceneObject().scene(), Player().Position(), lift.Position());
    EXPECT_TRUE(TestSupport::Steer(
        *game->runner, kThumb, kStickUp.y - kThumb.y, [&] { return Player().Position(); }, route,
        [&] { return Vector2::Distance(Player().Position(), lift.Position()) <= lift.Radius; }, 30));
    game->runner->SetPointer(false, kStickUp);
    game->runner->Step();
    EXPECT_LE(Vector2::Distance(Player().Position(), lift.Position()), lift.Radius);
  }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(LevelPlayTest, ThePlayerWalksUnderTheStickAndIdlesWhenItIsReleased) {
  StartLevel();
  const Vector2 start = Player().Position();
  EXPECT_EQ(start, Vector2(0, -7)) << "the level's start";
  game->runner->SetPointer(true, kThumb);
  game->runner->Step();
  game->runner->SetPointer(true, kStickUp);
  // Half a second at full stick: short of the first wall.
  StepGameSeconds(0.5f);
  const Vector2 walked = Player().Position();
  EXPECT_NEAR(walked.x, 0, 1e-3f) << "straight up the screen is straight along +Z";
  EXPECT_GT(walked.y, start.y + 2.5f);
  EXPECT_TRUE(Player().GetComponent<Platform::Animator>()->GetCurrentStateInfo(0).IsName("Walk"));

  game->runner->SetPointer(false, kStickUp);
  game->runner->StepFrames(2);
  const Vector2 stopped = Player().Position();
  StepGameSeconds(0.5f);
  EXPECT_EQ(Player().Position(), stopped);
  EXPECT_TRUE(StepUntil([&] { return Player().GetComponent<Platform::Animator>()->GetCurrentStateInfo(0).IsName("Idle"); }, 1));
}

// The configured Speed is what a full push gives, and half a push half of it, whatever the size
// of the screen the HUD is scaled to.
TEST_F(LevelPlayTest, AFullPushWalksAtTheConfiguredSpeedAndHalfAPushAtHalfOnAnyScreen) {
  struct Case {
    int width, height;
    float push;  // of the shipped maxRadius, in the HUD's reference pixels
    float speed;
  };
  const Case cases[] = {{1080, 1920, 2, 5.5f}, {1080, 1920, 0.5f, 2.75f}, {540, 960, 2, 5.5f}, {540, 960, 0.5f, 2.75f}};
  StartLevel();
  const float maxRadius = Find("HUD/Joystick").GetComponent<Game::Player::Joystick>()->maxRadius;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", push " + std::to_string(c.push));
    Platform::Screen::SetSize(c.width, c.height);
    game->runner->Step();
    const float scale = static_cast<float>(c.width) / 1080;
    const Vector2 thumb = kThumb * scale;
    // Straight up the screen from the start, where he faces: no turn slows him.
    Manager().Player()->View().SetPosition({0, -7});
    Manager().Player()->View().SetRotation(0);
    game->runner->SetPointer(true, thumb);
    game->runner->Step();
    game->runner->SetPointer(true, thumb + Vector2(0, maxRadius * c.push * scale));
    game->runner->Step();
    const float from = Player().Position().y;
    const float since = Platform::Time::time();
    StepGameSeconds(0.5f);
    const float seconds = Platform::Time::time() - since;
    EXPECT_NEAR((Player().Position().y - from) / seconds, c.speed, 0.05f);
    game->runner->SetPointer(false, thumb);
    game->runner->StepFrames(2);
  }
  Platform::Screen::SetSize(1080, 1920);
}

// A position gone NaN (once reachable through a pointer script past float range) is within no
// distance: the lift's end check does not take it for the lift, nor the strike for a guard.
TEST_F(LevelPlayTest, APlayerWhosePositionIsNotANumberDoesNotReachTheLift) {
  StartLevel();
  const Game::LiftView& lift = *Game::LevelView::instance->Lift;
  Player().transform().SetPosition({lift.transform().position().x, std::nanf(""), std::nanf("")});
  EXPECT_EQ(Manager().FindNearestEnemy(false), nullptr);
  StepGameSeconds(2.5f);
  EXPECT_TRUE(In<Game::States::GamePlayState>());
  EXPECT_TRUE(Hud().gameMenu->activeSelf()) << "the level goes on";
  EXPECT_FALSE(lift.GetComponent<Platform::Animator>()->GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"));
}

TEST_F(LevelPlayTest, AtTheLiftTheLevelIsWonSavedAndTheNextLevelLoads) {
  StartLevel();
  Platform::Ref<Game::LevelView> first = Game::LevelView::instance;
  WalkToTheLift();
  // The end check runs at each new second of the system clock: within a second the doors close.
  Platform::Animator& liftAnimator = *Game::LevelView::instance->Lift->GetComponent<Platform::Animator>();
  const int reachedAt = Platform::Time::TickCount();
  ASSERT_TRUE(StepUntil([&] { return liftAnimator.GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"); }, 1.01f));
  EXPECT_LE(Platform::Time::TickCount() - reachedAt, 1000);
  EXPECT_NE(reachedAt / 1000, Platform::Time::TickCount() / 1000) << "at a second boundary";
  // The stage-clear moment, with no cash picked up in this level and nothing to tap.
  EXPECT_TRUE(Shown("HUD/Win Screen"));
  EXPECT_FALSE(Shown("HUD/Win Screen/Card/Close"));
  EXPECT_EQ(Find("HUD/Win Screen/Card/Title").GetComponent<Platform::Text>()->text(), "STAGE CLEAR");
  EXPECT_EQ(Find("HUD/Win Screen/Card/Subtitle").GetComponent<Platform::Text>()->text(), "+0 CASH");
  // The stick moves him no more.
  const Vector2 atLift = Player().Position();
  game->runner->SetPointer(true, kThumb);
  game->runner->Step();
  game->runner->SetPointer(true, kStickUp);
  StepGameSeconds(0.5f);
  EXPECT_EQ(Player().Position(), atLift);
  game->runner->SetPointer(false, kStickUp);

  // The transition closes over the level; then the record advances and the main menu returns.
  ASSERT_TRUE(StepUntil([&] { return Hud().mainMenu->activeSelf(); }, 5));
  EXPECT_TRUE(Shown("Transition"));
  EXPECT_EQ(StoredModel(),
            R"("{\"MaxHealth\":3,\"Health\":3,\"World\":0,\"LevelProgress\":1,\"Level\":2,\"TotalLevels\":10,)"
            R"(\"Cash\":0,\"Progress\":1,\"Hide\":false,\"Sound\":true,\"Vibro\":true}")");
  const std::string finish = TestSupport::AnalyticsEvents(data.root()).back();
  EXPECT_EQ(finish.rfind(R"(level_finish level_count=1 result="win" time=)", 0), 0u) << finish;
  EXPECT_NE(finish.find("progress=100 level_number=1"), std::string::npos) << finish;

  ASSERT_TRUE(StepUntil([&] { return !first && In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 2));
  EXPECT_EQ(Platform::SceneManager::sceneCount(), 2);
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 2) << "the next level";
  EXPECT_EQ(Find("HUD/Main Menu/Stage").GetComponent<Platform::Text>()->text(), "STAGE 2");
}

TEST_F(LevelPlayTest, WinningTheLastLevelWrapsToTheFirstAndTheTenthStageStartsTheNextContract) {
  // The shipped levels in a build that ends with the second, whose way to the lift is open.
  TestSupport::TempAssets twoLevels;
  twoLevels.CopyShippedAssetsEndingAtLevel(2);
  Store(R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":9,"Level":2,"TotalLevels":10,"Cash":4,"Progress":2})");
  game = std::make_unique<TestSupport::GameRun>(data.root(), twoLevels.root());
  game->Open();
  game->runner->Step();
  game->SkipBonusChoices();
  StartLevel();
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 2);
  Platform::Ref<Game::LevelView> last = Game::LevelView::instance;
  WalkToTheLift();
  ASSERT_TRUE(StepUntil([&] { return Shown("HUD/Win Screen"); }, 1.01f));
  EXPECT_EQ(Find("HUD/Win Screen/Card/Title").GetComponent<Platform::Text>()->text(), "CONTRACT COMPLETE")
      << "the contract's last stage";
  ASSERT_TRUE(StepUntil([&] { return !last && In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 10));
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 1);
  // Progress 3 after the win is more than 1, so the HUD's end of the level stores 0.
  EXPECT_EQ(StoredModel(),
            R"("{\"MaxHealth\":3,\"Health\":3,\"World\":1,\"LevelProgress\":0,\"Level\":1,\"TotalLevels\":10,)"
            R"(\"Cash\":4,\"Progress\":0,\"Hide\":false,\"Sound\":true,\"Vibro\":true}")");
  EXPECT_EQ(Find("HUD/Main Menu/Contract").GetComponent<Platform::Text>()->text(), "CONTRACT 2");
  game.reset();  // before its assets go
}

TEST_F(LevelPlayTest, ThePlayersDeathShowsTheLoseScreenSavesNothingAndRetriesTheSameLevel) {
  Store(R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":4,"Level":2,"TotalLevels":10,"Cash":7,"Progress":1})");
  StartLevel();
  const std::string stored = StoredModel();
  Platform::Image& fill = *Find("HUD/Game Menu/Health/Fill").GetComponent<Platform::Image>();
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1);

  // Three hits, as an enemy's shots would land; the health bar follows each.
  for (float expected : {2.0f / 3, 1.0f / 3}) {
    Manager().Damage(*Manager().Player());
    EXPECT_FLOAT_EQ(fill.fillAmount(), expected);
    EXPECT_FALSE(Manager().Player()->IsDied());
  }
  Manager().Damage(*Manager().Player());
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
  EXPECT_TRUE(Manager().Player()->IsDied());
  Manager().Damage(*Manager().Player());
  EXPECT_EQ(Context().Get<Game::GameModel>().Health, -1) << "a dead player is not guarded against";
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0);

  // His fall plays out first: the lose card waits a second past the death's notice.
  EXPECT_FALSE(StepUntil([&] { return Shown("HUD/Lose Screen"); }, 0.99f));
  ASSERT_TRUE(StepUntil([&] { return Shown("HUD/Lose Screen"); }, 1.02f));
  EXPECT_FALSE(Shown("Transition")) << "a lost level is not faded out";
  StepGameSeconds(2);
  EXPECT_EQ(StoredModel(), stored) << "nothing is saved";

  Platform::Ref<Game::LevelView> lost = Game::LevelView::instance;
  game->Tap(kRetry);
  EXPECT_FALSE(Shown("HUD/Lose Screen"));
  ASSERT_TRUE(StepUntil([&] { return !lost && In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 5));
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 2) << "the same level again";
  EXPECT_EQ(Context().Get<Game::GameModel>().Health, 3);
  EXPECT_EQ(Context().Get<Game::GameModel>().Cash, 7);
  EXPECT_FALSE(Manager().Player()->IsDied());
}

// A record stored at 1 of 3 starts the level at full health, and both bars say so from the start.
TEST_F(LevelPlayTest, BothHealthBarsShowTheLevelStartsRefillNotTheStoredHealth) {
  Store(R"({"MaxHealth":3,"Health":1,"World":0,"LevelProgress":4,"Level":2,"TotalLevels":10,"Cash":7,"Progress":1})");
  StartLevel();
  Platform::Image& top = *Find("HUD/Game Menu/Health/Fill").GetComponent<Platform::Image>();
  Platform::Image& overHead = *Game::UI::HealthBarPlayer::instance->filler;
  EXPECT_EQ(Context().Get<Game::GameModel>().Health, 3);
  EXPECT_FLOAT_EQ(top.fillAmount(), 1);
  EXPECT_FLOAT_EQ(overHead.fillAmount(), 1);
  Manager().Damage(*Manager().Player());
  Game::UI::HealthBarPlayer::instance->Health();
  EXPECT_FLOAT_EQ(top.fillAmount(), 2.0f / 3);
  EXPECT_FLOAT_EQ(overHead.fillAmount(), 2.0f / 3);
}

// A copy of the game's assets whose first level turns its standing guard to face the player's
// start: he is shot while the level is still opening. The record is stored at contract 2, stage 6,
// on the first level.
TEST_F(LevelPlayTest, ADeathWhileTheLevelOpensShowsTheLoseScreenAndKeepsTheRecordAsStored) {
  TestSupport::TempAssets assets;
  std::filesystem::copy("assets", assets.root(), std::filesystem::copy_options::recursive);
  std::string error;
  std::optional<Platform::Json> level =
      Platform::ParseJson("level01.tmj", Platform::ReadTextFile(assets.root() + "/levels/level01.tmj", error).value_or(""),
                          error);
  ASSERT_TRUE(level) << error;
  bool moved = false;
  for (Platform::Json& layer : (*level)["layers"]) {
    if (!layer.contains("objects")) continue;
    for (Platform::Json& thing : layer["objects"])
      if (thing.value("name", "") == "Standing Guard") {
        // From (-4, 10) facing west to (0, -4), two metres in front of the start, facing it.
        thing["x"] = 256;
        thing["y"] = 576;
        thing["rotation"] = 180;
        moved = true;
      }
  }
  ASSERT_TRUE(moved) << "the first level's standing guard has been renamed; update the test";
  assets.Write("levels/level01.tmj", level->dump());
  // A slow opening, so that the once-a-second end check comes while it still runs.
  std::ifstream configIn(assets.root() + "/resources/config.json");
  std::string config((std::istreambuf_iterator<char>(configIn)), std::istreambuf_iterator<char>());
  const std::size_t opening = config.find(R"("LoadGameDuration": 0.8)");
  ASSERT_NE(opening, std::string::npos);
  config.replace(opening, 23, R"("LoadGameDuration": 4.5)");
  assets.Write("resources/config.json", config);
  Store(R"({"MaxHealth":3,"Health":3,"World":1,"LevelProgress":5,"Level":1,"TotalLevels":10,"Cash":7,"Progress":1,)"
        R"("Hide":false,"Sound":true,"Vibro":true})");
  const std::string stored = StoredModel();

  game = std::make_unique<TestSupport::GameRun>(data.root(), assets.root());
  game->Open();
  game->runner->Step();
  ASSERT_TRUE(StepUntil([&] { return In<Game::States::GamePlayState>() && Shown("Transition"); }, 10));
  // Three hits: the guard's alert, then his interval twice.
  ASSERT_TRUE(StepUntil([&] { return Manager().Player()->IsDied(); }, 2.5f)) << "shot at the start";
  ASSERT_TRUE(Shown("Transition")) << "while the level still opens";
  ASSERT_TRUE(StepUntil([&] { return Shown("HUD/Lose Screen"); }, 3.01f));
  StepGameSeconds(2);
  EXPECT_TRUE(Shown("HUD/Lose Screen"));
  EXPECT_EQ(Context().Get<Game::GameModel>().Level, 1) << "the record in play is not advanced";
  EXPECT_EQ(StoredModel(), stored) << "nothing is saved";

  Platform::Ref<Game::LevelView> lost = Game::LevelView::instance;
  game->Tap(kRetry);
  ASSERT_TRUE(StepUntil([&] { return !lost && In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 5));
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 1) << "the same level again";
  EXPECT_EQ(StoredModel(), stored);
  EXPECT_EQ(Find("HUD/Main Menu/Contract").GetComponent<Platform::Text>()->text(), "CONTRACT 2");
  EXPECT_EQ(Find("HUD/Main Menu/Stage").GetComponent<Platform::Text>()->text(), "STAGE 6");
}

TEST_F(LevelPlayTest, APlayerKilledWhileTheLevelFadesOutIsSentBackToTheFirstLevelAsHeWas) {
  Store(R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":4,"Level":2,"TotalLevels":10,"Cash":7,"Progress":1})");
  StartLevel();
  WalkToTheLift();
  Platform::Animator& liftAnimator = *Game::LevelView::instance->Lift->GetComponent<Platform::Animator>();
  ASSERT_TRUE(StepUntil([&] { return liftAnimator.GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"); }, 1.01f));
  for (int hit = 0; hit < 3; ++hit) Manager().Damage(*Manager().Player());
  ASSERT_TRUE(Manager().Player()->IsDied());

  ASSERT_TRUE(StepUntil([&] { return Shown("HUD/Lose Screen"); }, 5)) << "shown once the level has faded out";
  EXPECT_EQ(StoredModel(),
            R"("{\"MaxHealth\":3,\"Health\":0,\"World\":0,\"LevelProgress\":4,\"Level\":1,\"TotalLevels\":10,)"
            R"(\"Cash\":7,\"Progress\":1,\"Hide\":false,\"Sound\":true,\"Vibro\":true}")");
  Platform::Ref<Game::LevelView> lost = Game::LevelView::instance;
  game->Tap(kRetry);
  ASSERT_TRUE(StepUntil([&] { return !lost && In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 5));
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 1);
}

}  // namespace
