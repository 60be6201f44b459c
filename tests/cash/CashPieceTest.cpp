/*
 * Plays cash pieces through the manager, the pool and the physics of a running level and checks
 * where they are and which state they are in as frames pass. A piece scatters from a body, idles
 * until it may leave, is held and then flies to the player, who collects it; the tests take up
 * these stages and end with whole kills. Tuning values are set in the shared configuration before
 * the pieces that depend on them are created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "cash/states/CashFlyToPlayerState.h"
#include "cash/states/CashIdleState.h"
#include "cash/states/CashScatterState.h"
#include "cash/support/PlayedLevel.h"
#include "enemy/EnemyView.h"
#include "flow/states/GamePlayState.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "units/IEnemyController.h"
#include "units/LevelView.h"

namespace {

using Game::Cash::CashController;
using Game::Cash::States::CashFlyToPlayerState;
using Game::Cash::States::CashIdleState;
using Game::Cash::States::CashScatterState;
using Game::Config::GameParam;
using Platform::Vector2;
using Platform::Vector3;

// Records what holds at the instant of collection, so that a test can compare it with what holds
// once the frame is over. GoogleTest builds a new fixture for each test, so the counters start at
// zero.
class CashPieceTest : public CashTesting::PlayedLevel {
 protected:
  static Vector3 OnFloor(Vector2 at) { return {at.x, 0, at.y}; }
  // Squared, so the limits it is compared with are squares too: 3 is a speed of about 1.73, and
  // 0.1 one of about 0.32.
  static float SqrSpeed(const CashController& cash) {
    return cash.View().GetComponent<Platform::RigidBody>()->velocity().SqrMagnitude();
  }
  // The pointers own nothing and are good only while something else holds the pieces. Tests that
  // pair pieces[i] with angles[i] or cases[i] rely on the manager listing pieces in the order of
  // their creation.
  std::vector<CashController*> Pieces() {
    std::vector<CashController*> pieces;
    for (const auto& cash : Manager().Cashes()) pieces.push_back(cash.get());
    return pieces;
  }

 public:
  // Public because a TEST_F body is a class derived from this one, and such a class may not form
  // &CashPieceTest::OnCashCollected from a protected member.
  void OnCashCollected() {
    ++collected;
    outWhenCollected = CashPool().CountInstances();
    collectedAt = Platform::Time::time();
    playerWhenCollected = Player().Position3D();
  }

 protected:
  int collected = 0;
  int outWhenCollected = 0;
  float collectedAt = 0;
  Vector3 playerWhenCollected;
};

TEST_F(CashPieceTest, PiecesStartAtTheBodyAndGlideOutAlongTheirAnglesByTwoToThreeUnits) {
  // Kept scattering: the glide alone moves them.
  Config().ParamsMap[GameParam::ScatterCashFlyTime] = 100.0f;
  const Vector2 body{3, 4};
  // The last angle is beyond a full turn (about 6.28), so wrapping is covered too.
  const std::vector<float> angles{0, 1.0f, 2.5f, 4.0f, 5.5f, 7.0f};
  for (float angle : angles) Manager().CreateCash(body, angle);
  const std::vector<CashController*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), angles.size());

  std::vector<Vector3> thrown;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Game::Cash::CashView& view = pieces[i]->View();
    EXPECT_EQ(view.transform().position(), OnFloor(body));
    // Despite its name, targetDirection holds the point where the glide ends; taking the body's
    // place away gives the throw itself.
    const Vector3 offset = view.targetDirection - OnFloor(body);
    EXPECT_GE(offset.Magnitude(), 2.2f - 1e-5f);
    EXPECT_LE(offset.Magnitude(), 3.2f + 1e-5f);
    EXPECT_EQ(offset.y, 0);
    EXPECT_NEAR(offset.x / offset.Magnitude(), std::cos(angles[i]), 1e-5f) << angles[i];
    EXPECT_NEAR(offset.z / offset.Magnitude(), std::sin(angles[i]), 1e-5f) << angles[i];
    thrown.push_back(offset);
  }

  // A twelfth of the way in the first frame at 60 frames a second; all but half a percent after a
  // second; always along the piece's own angle.
  Step();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Vector3 offset = pieces[i]->View().transform().position() - OnFloor(body);
    EXPECT_NEAR(Vector3::Distance(offset, thrown[i] * (5.0f / 60)), 0, 1e-4f) << angles[i];
  }
  // With the step above this makes 60 frames. When each covers a twelfth of what is left,
  // (11/12)^60, about 0.005, remains, so the share is near 0.995.
  game->runner->StepFrames(59);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Vector3 offset = pieces[i]->View().transform().position() - OnFloor(body);
    const float share = offset.Magnitude() / thrown[i].Magnitude();
    EXPECT_GT(share, 0.99f) << angles[i];
    EXPECT_LE(share, 1.0f) << angles[i];
    EXPECT_NEAR(Vector3::Distance(offset / offset.Magnitude(), thrown[i] / thrown[i].Magnitude()), 0, 1e-4f);
  }
}

TEST_F(CashPieceTest, WithTheDefaultFlyTimeAPieceIdlesOnTheFirstTickASecondAfterItsScatter) {
  // Without the key, the next read stores its caller's default, which the loop below expects to be
  // one second.
  Config().ParamsMap.erase(GameParam::ScatterCashFlyTime);
  const float scatteredAt = Platform::Time::time();
  Manager().CreateCash({3, 4}, 0);
  CashController& cash = LastCash();
  // The time is tested before each step, so the state is checked on every tick short of the full
  // second, and the loop ends on the first tick that reaches it.
  while (Platform::Time::time() - scatteredAt < 1) {
    ASSERT_TRUE(In<CashScatterState>(cash)) << Platform::Time::time() - scatteredAt;
    Step();
  }
  EXPECT_TRUE(In<CashIdleState>(cash));
}

// The pieces of a kill as the game's pool makes them: their bodies carry the burst and then
// settle, so they all fly to a player far beyond the collect radius soon after their scatter.
TEST_F(CashPieceTest, ScatteredPiecesComeToRestAndFlyToAFarPlayer) {
  const Vector2 body{0, 10};
  const float radius = Config().GetValue(GameParam::CashCollectRadius, 5);
  // A piece can be thrown up to 3.2 units towards the player; the margin keeps it outside the
  // collect radius even then, so nearness cannot be what makes it fly.
  ASSERT_GT(Vector2::Distance(body, Player().Position()), radius + 3.2f);
  const int count = 9;
  for (int i = 0; i < count; ++i)
    Manager().CreateCash(body, Game::States::GamePlayState::CashAngle(Platform::Random::Range(0.6f, 1.4f), i, count));
  const std::vector<CashController*> pieces = Pieces();
  const float scatteredAt = Platform::Time::time();

  game->runner->StepFrames(12);
  for (CashController* cash : pieces) EXPECT_GT(SqrSpeed(*cash), 3) << "the burst shows in the body";

  const float flyTime = Config().GetValue(GameParam::ScatterCashFlyTime, 1);
  // The pieces are awaited in turn, so a later one may already have changed state while an earlier
  // one was stepped. It is still found in the flying state because that state begins with a hold
  // of a second.
  for (CashController* cash : pieces) {
    ASSERT_TRUE(StepUntil([&] { return In<CashFlyToPlayerState>(*cash); }, 2));
    EXPECT_LE(Platform::Time::time() - scatteredAt, flyTime + 0.25f) << "idle only briefly";
    EXPECT_LT(SqrSpeed(*cash), 0.1f);
  }
}

TEST_F(CashPieceTest, AnIdlePieceFliesAtRestFromAfarWhileMovingOnlyFromNearAndNeverWhenFast) {
  struct Case {
    float speed;
    float distance;
    bool flies;
  };
  const float radius = Config().GetValue(GameParam::CashCollectRadius, 5);
  const std::vector<Case> cases{
      {0.2f, 30, true},              // at rest (squared speed 0.04)
      {1, radius - 2, true},         // moving (squared speed 1), within the radius
      {1, 30, false},                //   beyond it
      {1.8f, radius - 2, false},     // fast (squared speed 3.24), even close by
      {1.8f, 30, false},
  };
  // Created on the same tick, the pieces should idle together: only the first is awaited, and each
  // is asserted idle before it is moved.
  for (std::size_t i = 0; i < cases.size(); ++i) Manager().CreateCash({0, 0}, 0);
  const std::vector<CashController*> pieces = Pieces();
  ASSERT_TRUE(StepUntil([&] { return In<CashIdleState>(*pieces[0]); }, 2));

  // Each piece is put at its distance straight ahead of the player and kept moving sideways by a
  // body that the simulation carries.
  const Vector2 player = Player().Position();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(In<CashIdleState>(*pieces[i]));
    Game::Cash::CashView& view = pieces[i]->View();
    view.SetPosition({player.x, player.y + cases[i].distance});
    // The glide's end point moves with the piece, so no way is left to glide back to the old
    // place.
    view.targetDirection = view.transform().position();
    Platform::RigidBody& body = *view.GetComponent<Platform::RigidBody>();
    // A body that is not kinematic is carried by its velocity; without gravity and drag the speed
    // stays in the range its case is about.
    body.SetIsKinematic(false);
    body.SetUseGravity(false);
    body.SetDrag(0);
    body.SetVelocity({cases[i].speed, 0, 0});
  }
  // Half a second, shorter than the hold, so a piece that chose to fly is still in that state. At
  // speed 1.8 a piece drifts 0.9 sideways: with a radius of 5, one placed 3 ahead ends about 3.13
  // away, still within it.
  game->runner->StepFrames(30);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(In<CashFlyToPlayerState>(*pieces[i]), cases[i].flies)
        << "speed " << cases[i].speed << ", distance " << cases[i].distance;
    EXPECT_EQ(In<CashIdleState>(*pieces[i]), !cases[i].flies);
  }
}

TEST_F(CashPieceTest, AFlyingPieceIsHeldASecondThenHomesInOnTheWalkingPlayerAndIsCollectedOnce) {
  Manager().CashCollected += Game::Core::Handler::Of<&CashPieceTest::OnCashCollected>(this);
  const Vector2 start = Player().Position();
  Manager().CreateCash({start.x + 2, start.y}, 0);
  CashController& cash = LastCash();
  Game::Cash::CashView& view = cash.View();
  ASSERT_TRUE(StepUntil([&] { return In<CashFlyToPlayerState>(cash); }, 3));
  const float heldFrom = Platform::Time::time();
  const Vector3 entry = view.transform().position();
  const float duration = cash.stateManager().Cached<CashFlyToPlayerState>()->duration();
  EXPECT_GE(duration, 0);
  EXPECT_LE(duration, Config().GetValue(GameParam::ScatterCashCollectTime, 0.5f) + 0.0001f);
  const int out = CashPool().CountInstances();

  // The player walks up the screen meanwhile.
  game->runner->SetPointer(true, {540, 700});
  Step();
  game->runner->SetPointer(true, {540, 800});
  // Ends just short of the full second, leaving room for rounding in the summed frame times. An
  // early collection ends it too, and the assertion below then fails.
  while (collected == 0 && Platform::Time::time() - heldFrom < 0.99f) {
    EXPECT_LT(Vector3::Distance(view.transform().position(), entry), 0.01f) << Platform::Time::time() - heldFrom;
    Step();
  }
  ASSERT_EQ(collected, 0) << "held for a second";
  ASSERT_TRUE(StepUntil([&] { return collected > 0; }, 1));
  // Without the held second only the flight is left. It may differ from `duration` by two frames,
  // about 0.033 s, since changes show only on ticks.
  const float flown = collectedAt - heldFrom - 1;
  EXPECT_GE(flown, duration - 2.0f / 60);
  EXPECT_LE(flown, duration + 2.0f / 60);
  EXPECT_GT(Vector3::Distance(playerWhenCollected, OnFloor(start)), 1) << "the player has walked on";
  // The view is back in the pool by now, but its object still exists and its transform stays where
  // the flight ended.
  EXPECT_LT(Vector3::Distance(view.transform().position(), playerWhenCollected), 1e-3f) << "onto him where he is now";
  EXPECT_EQ(outWhenCollected, out) << "announced while the view is still out";
  EXPECT_EQ(CashPool().CountInstances(), out - 1) << "back in the pool on the same tick";
  EXPECT_FALSE(view.sceneObject().activeSelf());
  EXPECT_TRUE(Manager().Cashes().empty());

  game->runner->SetPointer(false, {540, 800});
  // Another second of play, in which a repeated announcement of the same piece would raise the
  // count.
  game->runner->StepFrames(60);
  EXPECT_EQ(collected, 1);
  Manager().CashCollected -= Game::Core::Handler::Of<&CashPieceTest::OnCashCollected>(this);
}

// The kill as the player's strike ends it: the guard leaves the registry, and the play state
// scatters its cash where it fell, each piece of which reaches the player and is counted.
TEST_F(CashPieceTest, AKilledGuardDropsItsCashWhereItFellAndThePlayerCollectsAllOfIt) {
  struct Case {
    float min, max;
    int fewest, most;
  };
  Game::LevelView& level = *Game::LevelView::instance;
  ASSERT_GE(level.Enemies.size(), 2u);
  // The second case is a guard without cash: no piece may appear and the player's total must stay
  // the same.
  const std::vector<Case> cases{{3, 9, 3, 9}, {0, 0, 0, 0}};
  // Each case kills a guard of its own, which is why the level needs at least two.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Config().ParamsMap[GameParam::MinCashForEnemy] = cases[i].min;
    Config().ParamsMap[GameParam::MaxCashForEnemy] = cases[i].max;
    // Beside the guard, within the strike's reach.
    const Vector2 fell = level.Enemies[i]->Position();
    Player().View().SetPosition({fell.x + 1, fell.y});
    std::shared_ptr<Game::IEnemyController> guard = Manager().FindNearestEnemy(false);
    ASSERT_TRUE(guard);
    // Makes sure that the nearest enemy is the guard the player was put beside, since `fell` is
    // that guard's place.
    ASSERT_EQ(&guard->View(), level.Enemies[i].Get());
    const int cashBefore = Context().Get<Game::GameModel>().Cash;
    Manager().Kill(*guard);
    // No frame has passed since the kill, so the pieces must be created within Kill and still lie
    // where the guard fell.
    const std::vector<CashController*> pieces = Pieces();
    EXPECT_GE(static_cast<int>(pieces.size()), cases[i].fewest);
    EXPECT_LE(static_cast<int>(pieces.size()), cases[i].most);
    for (CashController* cash : pieces) EXPECT_EQ(cash->View().Position(), fell);
    ASSERT_TRUE(StepUntil([&] { return Manager().Cashes().empty(); }, 4));
    // Each piece is worth one: seven pieces raise Cash by seven. Only the size of `pieces` is used
    // here, as the manager has let go of the pieces themselves.
    EXPECT_EQ(Context().Get<Game::GameModel>().Cash, cashBefore + static_cast<int>(pieces.size()));
  }
}

}  // namespace
