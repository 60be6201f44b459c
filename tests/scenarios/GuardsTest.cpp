#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Sounds.h"
#include "core/pool/ComponentPoolFactory.h"
#include "effects/CameraEffect.h"
#include "enemy/EnemyView.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/math/Vector2.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/PlantTransformation.h"
#include "player/PlayerController.h"
#include "player/PlayerRadar.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "services/GameplayAnalytics.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/CashHintHud.h"
#include "ui/GameHud.h"
#include "ui/Preferences.h"
#include "units/EnemyVisualizer.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/LevelView.h"

namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kRetry{540, 830};
const Vector2 kThumb{540, 700};

// The first level's guards on the real game scene, played with the scripted pointer. The record
// gives the player forty health, so that he lives through a few seconds of being shot.
class GuardsTest : public ::testing::Test {
 protected:
  virtual std::string Record() const {
    return R"({"MaxHealth":40,"Health":40,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":5})";
  }
  void SetUp() override {
    TestSupport::GameRun::StoreRecord(data.root(), Record());
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    game->SkipBonusChoices();
    ASSERT_TRUE(StepUntil([&] { return In<Game::States::GamePlayState>() && !Shown("Transition"); }, 10));
    game->Tap(kStart);
    ASSERT_TRUE(Hud().gameMenu->activeSelf());
  }

  Injection::Context& Context() { return game->context(); }
  template <class T>
  bool In() {
    return game->InState<T>();
  }
  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::GameModel& Model() { return Context().Get<Game::GameModel>(); }
  Game::Player::PlayerView& Player() { return Manager().Player()->View(); }
  Game::GameView& View() { return Context().Get<Game::GameView>(); }
  Platform::SceneObject& Find(const std::string& path) {
    Platform::SceneObject* found = Hud().sceneObject().scene().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  std::string Label(const std::string& path) { return Find(path).GetComponent<Platform::Text>()->text(); }
  // Empty once the guard is gone, so that a test that kills him by mistake fails plainly.
  Platform::Ref<Game::Enemy::EnemyView> Guard(const std::string& name) {
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->sceneObject().name() == name) return enemy;
    ADD_FAILURE() << "no guard " << name;
    return {};
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }
  void StepGameSeconds(float seconds) { game->StepGameSeconds(seconds); }

  // Walks the player toward wherever `target` says, a full stick each frame, until `done`.
  bool WalkUntil(const std::function<Vector2()>& target, const std::function<bool()>& done, float seconds) {
    return TestSupport::WalkUntil(*game->runner, kThumb, 100, [&] { return Player().Position(); }, target, done, seconds);
  }
  bool WalkTo(Vector2 target, float seconds = 10) {
    return WalkUntil([=] { return target; }, [&] { return Vector2::Distance(Player().Position(), target) < 0.3f; },
                     seconds);
  }
  // Round the patrol's west side to a spot on his line north of his round, where he sights the
  // player at the far end of his cone as he walks north: more than the radar's reach away, and
  // far beyond the player's strike.
  bool WalkIntoThePatrolsSight(const Platform::Ref<Game::Enemy::EnemyView>& guard) {
    return WalkTo({2, -5}) && WalkTo({2, 1}) &&
           WalkUntil([] { return Vector2(6.2f, 1); },
                     [&] { return guard->seePlayer() || Vector2::Distance(Player().Position(), {6.2f, 1}) < 0.3f; },
                     5) &&
           StepUntil([&] { return guard->seePlayer(); }, 15);
  }

  // The standing guard faces the west wall: the player comes up the middle of the level and
  // strikes him from behind.
  void KillTheStandingGuard() {
    ASSERT_TRUE(WalkTo({0, 10}));
    Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Standing Guard");
    ASSERT_FALSE(guard->seePlayer());
    const Vector2 at = guard->Position();
    ASSERT_TRUE(WalkUntil([&] { return at; }, [&] { return !guard || !guard->alive(); }, 3)) << "the strike";
    ASSERT_TRUE(StepUntil([&] { return Manager().EnemiesCount() == 2; }, 2)) << "the kill";
  }

  // From here on the game's sounds go to a device that keeps their names.
  Platform::RecordingAudioDevice& RecordSounds() {
    auto recording = std::make_unique<Platform::RecordingAudioDevice>();
    Platform::RecordingAudioDevice& device = *recording;
    game->engine().FindSubsystem<Platform::AudioSystem>()->SetDevice(std::move(recording));
    return device;
  }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

// Every sound the game plays is a file of the sounds folder.
TEST(GameSounds, EveryNamedSoundIsInTheAssets) {
  Platform::EngineSettings settings;
  settings.assetsRoot = "assets";
  Platform::Engine engine(std::move(settings));
  Platform::AudioSystem audio(engine);
  for (std::string_view name : Game::Core::Sounds::kAll) EXPECT_NE(audio.Find(name), nullptr) << name;
}

// Seen, the player gets a moment of warning: the cone turns red, the alert mark shows over the
// guard, and the first shot comes no sooner than half a second later; a player who stands there
// is then hit at the guard's interval, three hits (a full health bar) in about two seconds.
TEST_F(GuardsTest, APatrolThatSeesTheWalkingPlayerAlertsThenShootsAtHisInterval) {
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Patrol Guard");
  ASSERT_TRUE(guard->alertMark);
  EXPECT_FALSE(guard->alertMark->activeSelf());
  ASSERT_TRUE(WalkIntoThePatrolsSight(guard)) << "walked into the patrol's cone";
  const float seen = Platform::Time::time();
  game->runner->Step();
  EXPECT_TRUE(guard->alertMark->activeInHierarchy()) << "the alert shows at the sighting";
  EXPECT_EQ(Manager().EnemiesCount(), 3);
  ASSERT_TRUE(StepUntil([&] { return Model().Health < 40; }, 1)) << "shot after the alert";
  const float firstShot = Platform::Time::time() - seen;
  EXPECT_GE(firstShot, 0.5f);
  EXPECT_NEAR(firstShot, guard->alertDelay, 0.05f);
  ASSERT_TRUE(StepUntil([&] { return Model().Health <= 37; }, 2)) << "two more hits";
  const float threeHits = Platform::Time::time() - seen;
  EXPECT_NEAR(threeHits, guard->alertDelay + 2 * guard->attackSpeed, 0.05f);
  EXPECT_GT(threeHits, 1.5f) << "a full health bar lasts a moment of standing still";
  RecordProperty("secondsToThreeHits", std::to_string(threeHits));
  EXPECT_TRUE(guard->seePlayer());
  EXPECT_TRUE(guard->agent()->isStopped());
  EXPECT_FALSE(Manager().Player()->IsDied());
}

// Spotted where the patrol walks into him, the player turns and runs at once, straight away from
// the guard: he is out of the cone with at most two hits, and the guard's search is left behind.
TEST_F(GuardsTest, APlayerWhoRunsAtOnceWhenSpottedEscapesWithAHitOrTwo) {
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Patrol Guard");
  ASSERT_TRUE(WalkIntoThePatrolsSight(guard));
  const float seen = Platform::Time::time();
  const Vector2 from = guard->Position();
  float outOfSight = -1;
  ASSERT_TRUE(WalkUntil([&] { return Player().Position() + (Player().Position() - from).Normalized() * 5; },
                        [&] {
                          if (outOfSight < 0 && !guard->seePlayer()) outOfSight = Platform::Time::time() - seen;
                          return outOfSight >= 0 && Platform::Time::time() - seen > outOfSight + 1;
                        },
                        5));
  EXPECT_LE(40 - Model().Health, 2) << "out of the cone after " << outOfSight << " s";
  EXPECT_LT(outOfSight, 1.5f);
  RecordProperty("secondsToOutOfSight", std::to_string(outOfSight));
  RecordProperty("hitsTaken", 40 - Model().Health);
}

TEST_F(GuardsTest, AGuardWhoLosesSightSearchesTheLastSightingThenGoesBackToHisPatrol) {
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Patrol Guard");
  ASSERT_TRUE(WalkIntoThePatrolsSight(guard));
  // He runs for the far corner of the room beside, faster than the guard can follow, for half a
  // second past the moment he is lost.
  float searched = -1;
  ASSERT_TRUE(WalkUntil([] { return Vector2(-6, -1); },
                        [&] {
                          if (searched < 0 && guard->playerEscape()) searched = Platform::Time::time();
                          return searched >= 0 && Platform::Time::time() - searched > 0.5f;
                        },
                        5));
  ASSERT_TRUE(guard->playerEscape()) << "still searching";
  ASSERT_FALSE(guard->seePlayer());
  const Platform::Vector3 seenAt = guard->lastPlayerPosition();
  EXPECT_FALSE(guard->agent()->isStopped());
  EXPECT_EQ(guard->agent()->destination(), seenAt);
  ASSERT_TRUE(StepUntil([&] { return Platform::Vector3::Distance(guard->transform().position(), seenAt) <= 1; }, 5))
      << "runs there";
  EXPECT_TRUE(guard->playerEscape());
  const float arrived = Platform::Time::time();
  ASSERT_TRUE(StepUntil([&] { return !guard->playerEscape(); }, 1.1f)) << "lingers a second";
  EXPECT_NEAR(Platform::Time::time() - arrived, 1, 0.05f);
  EXPECT_FALSE(guard->seePlayer());
  game->runner->StepFrames(2);
  const Platform::Vector3 waypoint = guard->nav.navPoints[static_cast<std::size_t>(guard->nav.currentNavPoint)]->position();
  EXPECT_EQ(guard->agent()->destination(), waypoint) << "back on his round";
  const float away = Platform::Vector3::Distance(guard->transform().position(), waypoint);
  StepGameSeconds(1);
  EXPECT_LT(Platform::Vector3::Distance(guard->transform().position(), waypoint), away);
}

TEST_F(GuardsTest, AStrikeKillsAGuardWhoseCashScattersSettlesAndFliesToThePlayer) {
  auto& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  EXPECT_EQ(analytics.totalEnemiesOnLevel, 3);
  EXPECT_EQ(Label("HUD/Game Menu/Enemies/Count"), "3");
  KillTheStandingGuard();
  EXPECT_EQ(Label("HUD/Game Menu/Enemies/Count"), "2");
  EXPECT_EQ(analytics.enemiesKilledOnLevel, 1);

  Game::UI::Pool::ComponentPoolFactory& pool = *View().CashPool;
  const int pieces = pool.CountInstances();
  EXPECT_GE(pieces, 3);
  EXPECT_LE(pieces, 9);
  // The player stands still far enough away for the pieces to come to rest first.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (Platform::Transform* piece : pool.Content()->children())
          if (piece->sceneObject().activeSelf()) {
            auto* body = piece->sceneObject().GetComponentInChildren<Platform::RigidBody>();
            if (body && body->velocity().Magnitude() > 0.05f) return false;
          }
        return true;
      },
      3))
      << "the pieces settle";
  EXPECT_EQ(Model().Cash, 5) << "none collected while they settle";
  ASSERT_TRUE(StepUntil([&] { return pool.CountInstances() == 0; }, 5)) << "they fly to the player";
  EXPECT_EQ(Model().Cash, 5 + pieces);
  EXPECT_EQ(Label("HUD/Game Menu/Cash/Count"), std::to_string(5 + pieces));
  EXPECT_EQ(Find("HUD/Game Menu/Cash Hint").GetComponent<Game::UI::CashHintHud>()->Value(), pieces);
}

TEST_F(GuardsTest, ClearingTheLevelWithBulletsAndCashInFlightReturnsEveryViewToItsPool) {
  KillTheStandingGuard();
  Game::UI::Pool::ComponentPoolFactory& cash = *View().CashPool;
  Game::UI::Pool::ComponentPoolFactory& bullets = *View().BulletPool;
  ASSERT_GT(cash.CountInstances(), 0);
  Manager().CreateBullet({0, 1.5f, 12}, {0, -8});
  Manager().CreateBullet({-6, 1.5f, 0}, {6, 0});
  game->runner->Step();
  EXPECT_EQ(bullets.CountInstances(), 2);

  while (Model().Health > 0) Manager().Damage(*Manager().Player());
  ASSERT_TRUE(StepUntil([&] { return Shown("HUD/Lose Screen"); }, 2.1f));
  EXPECT_GT(cash.CountInstances() + bullets.CountInstances(), 0) << "still in flight as the level ends";
  Platform::Ref<Game::LevelView> lost = Game::LevelView::instance;
  game->Tap(kRetry);
  ASSERT_TRUE(StepUntil([&] { return !lost; }, 5));
  EXPECT_EQ(cash.CountInstances(), 0);
  EXPECT_EQ(bullets.CountInstances(), 0);
  ASSERT_TRUE(StepUntil([&] { return In<Game::States::GamePlayState>() && Game::LevelView::instance; }, 5));
  EXPECT_EQ(Manager().EnemiesCount(), 3) << "the level's guards again";
}

// The patrol's cone reaches farther than the radar: a patrol who sights the player from beyond it
// is shown from his first shot and while he sees him, and lingers two seconds after losing him.
TEST_F(GuardsTest, APatrolWhoSightsThePlayerFromBeyondTheRadarIsShownWhileHeSeesHimAndLingers) {
  constexpr int kHiddenLayer = 12;
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Patrol Guard");
  const EnemyVisualizer& body = *guard->GetComponent<EnemyVisualizer>();
  auto bodyLayer = [&] { return body.transform().Find("Model")->sceneObject().layer(); };
  const float reach = Game::Player::PlayerVisualizer::instance->radar->radius + 0.4f;
  auto distance = [&] { return Vector2::Distance(Player().Position(), guard->Position()); };
  ASSERT_EQ(bodyLayer(), kHiddenLayer);
  ASSERT_TRUE(WalkIntoThePatrolsSight(guard));
  ASSERT_GT(distance(), reach) << "sighted from beyond the radar";
  ASSERT_TRUE(StepUntil([&] { return Model().Health < 40; }, guard->alertDelay + 0.1f)) << "the first shot";
  EXPECT_TRUE(body.IsVisible());
  EXPECT_NE(bodyLayer(), kHiddenLayer);
  for (int frame = 0; frame < 30 && guard->seePlayer(); ++frame) {
    game->runner->Step();
    ASSERT_NE(bodyLayer(), kHiddenLayer) << "shown for as long as he shoots";
  }

  // The player runs toward the far corner of the room beside, out of his sight and the radar's
  // reach, for a second past his last sighting.
  float lost = -1;
  ASSERT_TRUE(WalkUntil([] { return Vector2(-6, -1); },
                        [&] {
                          if (guard->seePlayer()) lost = -1;
                          else if (lost < 0) lost = Platform::Time::time();
                          return lost >= 0 && Platform::Time::time() - lost > 1;
                        },
                        5));
  ASSERT_FALSE(guard->seePlayer());
  ASSERT_GT(distance(), reach);
  ASSERT_LT(Platform::Time::time() - lost, 1.9f);
  bool again = false;
  StepUntil([&] { return (again = again || guard->seePlayer()), Platform::Time::time() - lost > 1.9f; }, 2);
  EXPECT_NE(bodyLayer(), kHiddenLayer) << "lingers";
  StepUntil([&] { return (again = again || guard->seePlayer()), Platform::Time::time() - lost > 2.1f; }, 1);
  ASSERT_FALSE(again) << "not seen again";
  ASSERT_GT(distance(), reach);
  EXPECT_EQ(bodyLayer(), kHiddenLayer) << "hidden two seconds after he lost sight";
}

// The opening strike (his arrival) has no victim: the level, walked into at once, runs at full
// speed under the authored field of view. Only a strike that kills slows the game and zooms.
TEST_F(GuardsTest, OnlyAStrikeWithAVictimPlaysTheKillZoom) {
  const Game::Camera::CameraEffect& zoom = *Game::Camera::CameraEffect::instance;
  const float fieldOfView = zoom.cam()->fieldOfView;
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_FALSE(zoom.killEffect());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(zoom.cam()->fieldOfView, fieldOfView);
    if (::testing::Test::HasFailure()) break;
    game->runner->Step();
  }
  KillTheStandingGuard();
  EXPECT_TRUE(zoom.killEffect());
  EXPECT_EQ(Platform::Time::timeScale(), 0.5f);
  EXPECT_LT(zoom.cam()->fieldOfView, fieldOfView);
}

// What a scripted kill sounds like, in order: his footsteps on the way, the strike's swish, the
// kill, then each cash piece landing and each chiming in as it reaches him.
TEST_F(GuardsTest, AScriptedKillPlaysItsSoundsInOrder) {
  Platform::RecordingAudioDevice& device = RecordSounds();
  KillTheStandingGuard();
  Game::UI::Pool::ComponentPoolFactory& pool = *View().CashPool;
  const int pieces = pool.CountInstances();
  ASSERT_TRUE(StepUntil([&] { return pool.CountInstances() == 0; }, 5)) << "the cash reaches him";
  std::vector<std::string> played = device.played();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "footstep");
  std::erase(played, "footstep");
  std::vector<std::string> expected = {"strike", "kill"};
  expected.insert(expected.end(), static_cast<std::size_t>(pieces), "cash_land");
  expected.insert(expected.end(), static_cast<std::size_t>(pieces), "cash_collect");
  EXPECT_EQ(played, expected);
}

// The same level for a player who has switched the sound off.
class SilentGuardsTest : public GuardsTest {
 protected:
  std::string Record() const override {
    return R"({"MaxHealth":40,"Health":40,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":5,)"
           R"("Sound":false})";
  }
};

TEST_F(SilentGuardsTest, WithTheSoundOffNothingPlaysUntilTheSwitchTurnsItOn) {
  Platform::RecordingAudioDevice& device = RecordSounds();
  Platform::AudioSystem& audio = *game->engine().FindSubsystem<Platform::AudioSystem>();
  EXPECT_TRUE(audio.muted());
  KillTheStandingGuard();
  Manager().Damage(*Manager().Player());
  StepGameSeconds(2);
  EXPECT_EQ(device.played(), std::vector<std::string>{});
  EXPECT_EQ(audio.mixer().playingVoices(), 0);

  Game::UI::Preferences::instance->SetSound();
  EXPECT_TRUE(Model().Sound);
  EXPECT_FALSE(audio.muted());
  Manager().Damage(*Manager().Player());
  EXPECT_EQ(device.played(), std::vector<std::string>{"hit"});
  Game::UI::Preferences::instance->SetSound();
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(audio.mixer().playingVoices(), 0) << "the switch silences at once";
}

// The same level for a player who owns the plant disguise.
class PlantDisguiseGuardsTest : public GuardsTest {
 protected:
  std::string Record() const override {
    return R"({"MaxHealth":40,"Health":40,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":5,)"
           R"("Hide":true})";
  }
};

// A strike holds him still for longer than the disguise waits; the strike is not standing still,
// so it kills, and the disguise comes only once he stands after it.
TEST_F(PlantDisguiseGuardsTest, AStrikeKillsTheGuardAndHisCashDropsThenStandingStillDisguisesThePlayer) {
  Game::Player::PlantTransformation& plant = *Player().plant;
  ASSERT_TRUE(plant.enabled()) << "the record owns the disguise";
  // Disguised while he waits at the start; the first step ends it.
  StepGameSeconds(0.6f);
  ASSERT_TRUE(Player().isPlant());
  ASSERT_TRUE(WalkTo({0, 10}));
  Platform::Ref<Game::Enemy::EnemyView> guard = Guard("Standing Guard");
  ASSERT_FALSE(guard->seePlayer());
  const Vector2 at = guard->Position();
  ASSERT_TRUE(WalkUntil([&] { return at; }, [&] { return !guard || !guard->alive(); }, 3)) << "the strike";
  const float struck = Platform::Time::time();
  bool disguisedInTheStrike = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        disguisedInTheStrike = disguisedInTheStrike || Player().isPlant();
        return !Manager().Player()->IsStriking();
      },
      2));
  EXPECT_FALSE(disguisedInTheStrike);
  EXPECT_EQ(Manager().EnemiesCount(), 2) << "the kill";
  EXPECT_FALSE(guard) << "his body is gone, a ragdoll in its place";
  EXPECT_GT(View().CashPool->CountInstances(), 0) << "his cash scattered";
  EXPECT_EQ(Label("HUD/Game Menu/Enemies/Count"), "2");

  // Standing on after the strike, more than half a second: the disguise engages.
  const float ended = Platform::Time::time();
  // Less the frame in which the strike was seen to begin.
  EXPECT_GE(ended - struck, 0.6f - 1.0f / 60);
  ASSERT_TRUE(StepUntil([&] { return Player().isPlant(); }, 1));
  EXPECT_GT(Platform::Time::time() - ended, Game::Player::PlantTransformation::kIdleDelay);
}

}  // namespace
