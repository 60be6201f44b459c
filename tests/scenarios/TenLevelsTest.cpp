/*
 * Plays ten levels from start to lift with a scripted pointer and checks that the player gets
 * there unseen, at full health and within 90 seconds of game time. Each row of Runs() holds one
 * level's moves, which Play carries out in order; the way from the last move to the lift is then
 * taken from the navigation mesh. StepUntil and WalkUntil look for a sighting as they step and
 * keep it in _seen and _seenBy, which the test reads at the end. The fixture stores the record
 * before it creates the game, because the game opens the level that record names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "enemy/EnemyView.h"
#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace {

using Game::Enemy::EnemyView;
using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
constexpr float kStick = 100;

// One move of a scripted run: walk through corners, stand still until a guard is somewhere or
// looks somewhere (a dead guard lets the run go on), or walk at a guard until the strike has
// killed him.
struct Move {
  // Play walks the corners first and then turns to the guard. An empty guard name ends the move
  // after the corners, and until is called only when strike is false.
  std::vector<Vector2> corners;
  std::string guard;
  std::function<bool(const EnemyView&)> until;
  bool strike = false;
};
Move Walk(std::vector<Vector2> corners) { return {std::move(corners), "", nullptr, false}; }
Move WaitFor(std::string guard, std::function<bool(const EnemyView&)> until) {
  return {{}, std::move(guard), std::move(until), false};
}
Move Strike(std::string guard) { return {{}, std::move(guard), nullptr, true}; }

// Whether the guard looks within 15 degrees of `heading`.
std::function<bool(const EnemyView&)> Facing(float heading) {
  // DeltaAngle takes the short way round the circle, so a guard at 350 is 10 degrees from heading
  // 0 and passes, where a plain difference would give 350.
  return [heading](const EnemyView& guard) { return std::fabs(Platform::Mathf::DeltaAngle(guard.Rotation(), heading)) < 15; };
}

struct LevelRun {
  int level;
  const char* idea;
  std::vector<Move> moves;  // then the way to the lift from the navigation mesh
};

// GoogleTest finds this by argument-dependent lookup and prints the level number in messages;
// without it the parameter would show as raw bytes.
void PrintTo(const LevelRun& run, std::ostream* out) { *out << "level " << run.level; }

// Built on the first call and kept for the whole program. A row with no moves leaves the entire
// walk to the route to the lift.
const std::vector<LevelRun>& Runs() {
  static const std::vector<LevelRun> runs = {
      // The two first levels keep the open way up the middle their own tests walk.
      {1, "the stick and the strike", {}},
      {2, "a leg walker, a sniper and a patrol", {}},
      {3, "patrols",
       {Walk({{-1, -3}}), WaitFor("West Patrol", [](const EnemyView& g) { return Facing(180)(g) && g.Position().y < -1; }),
        Walk({{-5, 4.5f}, {-3, 5}, {4, 5}}),
        WaitFor("North Patrol", [](const EnemyView& g) { return Facing(270)(g) && g.Position().x < 0; })}},
      {4, "routine turners",
       {Walk({{4, -2.5f}}), WaitFor("Gate Turner", Facing(270)), Strike("Gate Turner"), Walk({{0, 5}, {-4, 7}}),
        WaitFor("Lift Turner", Facing(270)), Walk({{-4, 9.5f}, {-1, 11}, {-1.5f, 15}})}},
      {5, "pairs covering each other, a patrol between them",
       {Walk({{3.3f, -4}, {3.3f, -2}}), Strike("South East"), Walk({{3.3f, -2}, {2, 0}}),
        WaitFor("Gap Patrol", [](const EnemyView& g) { return Facing(90)(g) && g.Position().x > 2; }),
        Walk({{0, 3.5f}, {-4.5f, 8.5f}}), Strike("Lift West"), Walk({{-3, 12.5f}, {-1, 14.5f}})}},
      {6, "snipers",
       {Walk({{4.2f, -7}, {4.2f, 2}, {5.5f, 7}, {-2, 7.2f}, {-5.5f, 7.5f}, {-5.5f, 9.8f}, {4, 9.8f}})}},
      {7, "rooms for the radar",
       {Walk({{0, -2}, {0, 3}, {2.5f, 3}, {5, 3}, {7, 6}, {7, 9}, {6.5f, 13}, {6, 16.5f}, {3, 17.5f}})}},
      {8, "the plant disguise's open hall",
       {Walk({{-5, -3}, {-1.5f, -0.5f}, {0, -1.5f}}), WaitFor("Hall Patrol A", [](const EnemyView& g) {
          // Heading and place are tested together, because the place alone would also match a
          // patrol coming back through it the other way.
          return Facing(90)(g) && g.Position().x > 3;
        }),
        Walk({{-6.5f, 9}, {-6.5f, 12}, {-3, 19}, {2, 20}})}},
      {9, "snipers, turners and a patrol",
       {Walk({{4.5f, -4}, {4.5f, 4}}), WaitFor("Band Patrol", [](const EnemyView& g) {
          return Facing(90)(g) && g.Position().x > 2;
        }),
        Walk({{-5, 12}, {-5, 16}, {-3.5f, 17}, {-3.5f, 22}, {-5, 25}})}},
      {10, "all of it",
       {Walk({{3.3f, -4}, {3.3f, -2}}), Strike("South East"), Walk({{3.3f, -2}, {2, 0}, {0, 3.5f}}),
        WaitFor("Middle Patrol", [](const EnemyView& g) { return Facing(90)(g) && g.Position().x > 2; }),
        Walk({{-6.5f, 13}, {-6.5f, 15.5f}, {-2, 18}, {0.5f, 21}, {-0.5f, 22.8f}, {-4.5f, 23.5f}}), Strike("Door West"),
        Walk({{-3, 28}})}},
  };
  return runs;
}

// Each level of the build played from its start to the lift on the real game scene, as a good
// player would: the run is scripted until the play-testing bot can win them on its own.
class TenLevelsTest : public ::testing::TestWithParam<LevelRun> {
 protected:
  void SetUp() override {
    const int level = GetParam().level;
    // Health starts at 3 of 3, the value the test expects again at the lift.
    TestSupport::GameRun::StoreRecord(data.root(), R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":)" +
                                                       std::to_string(level - 1) + R"(,"Level":)" +
                                                       std::to_string(level) + R"(,"TotalLevels":10,"Cash":0})");
    game = std::make_unique<TestSupport::GameRun>(data.root());
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the body can rely
    // on the level being open.
    ASSERT_TRUE(game->PlayStage(kStart));
    ASSERT_EQ(Game::LevelView::instance->sceneObject().scene().buildIndex(), level);
    ASSERT_TRUE(Hud().gameMenu->activeSelf());
  }

  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Game::GameManager& Manager() { return game->context().Get<Game::GameManager>(); }
  Game::GameModel& Model() { return game->context().Get<Game::GameModel>(); }
  Game::Player::PlayerView& Player() { return Manager().Player()->View(); }
  // Gives an empty reference when no guard of that name is left. Entries in Enemies can be empty,
  // so each is checked before its name is read.
  Platform::Ref<EnemyView> Guard(const std::string& name) {
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->sceneObject().name() == name) return enemy;
    return {};
  }
  // Notes the first guard who sees the player, and where, for the failure message.
  bool Seen() {
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy && enemy->alive() && enemy->seePlayer()) {
        // Later sightings do not overwrite the first, which is the one that explains a failed run.
        if (_seenBy.empty())
          _seenBy = enemy->sceneObject().name() + " at (" + std::to_string(Player().Position().x) + ", " +
                    std::to_string(Player().Position().y) + ")";
        return true;
      }
    return false;
  }

  // Every frame stepped looks whether a guard sees the player.
  void NoteSeen() { _seen = _seen || Seen(); }
  // The last argument hands NoteSeen to the stepping loop, so a sighting in the middle of a wait
  // counts even if the guard has looked away by its end.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    return TestSupport::StepUntil(*game->runner, done, seconds, [&] { NoteSeen(); });
  }
  // The target is a function, so the stick can follow a guard who moves.
  bool WalkUntil(const std::function<Vector2()>& target, const std::function<bool()>& done, float seconds) {
    return TestSupport::WalkUntil(*game->runner, kThumb, kStick, [&] { return Player().Position(); }, target, done,
                                  seconds, [&] { NoteSeen(); });
  }
  // Returns false once a step runs out of time, having already reported where. ADD_FAILURE is used
  // because the ASSERT macros return without a value and cannot stand in a bool method.
  bool Play(const Move& move) {
    for (const Vector2& corner : move.corners)
      if (!WalkUntil([=] { return corner; }, [&] { return Vector2::Distance(Player().Position(), corner) < 0.3f; }, 10)) {
        ADD_FAILURE() << "stuck short of (" << corner.x << ", " << corner.y << ") at (" << Player().Position().x << ", "
                      << Player().Position().y << ")";
        return false;
      }
    if (move.guard.empty()) return true;
    // Gone already: struck in passing.
    Platform::Ref<EnemyView> guard = Guard(move.guard);
    // An absent guard counts as success, which is why the test checks all the names before the
    // first move.
    if (!guard) return true;
    if (move.strike) {
      // The guard's reference may empty during the strike. The target then falls back to the
      // player's own position, so nothing reads a guard who is gone.
      const bool killed = WalkUntil([&] { return guard ? guard->Position() : Player().Position(); },
                                    [&] { return !guard || !guard->alive(); }, 5);
      if (!killed) ADD_FAILURE() << "the strike at " << move.guard;
      return killed;
    }
    // The order of the conditions matters: until is handed the guard only after he is known to
    // exist and be alive. His death ends the wait as a success.
    const bool came = StepUntil([&] { return !guard || !guard->alive() || move.until(*guard); }, 20);
    if (!came) ADD_FAILURE() << "waited in vain for " << move.guard;
    return came;
  }

  TestSupport::TempAssets data;
  // Declared after data, so it is destroyed first, while the folder it was opened on still exists.
  std::unique_ptr<TestSupport::GameRun> game;
  // Stays true once set, and NoteSeen then skips the search through the guards.
  bool _seen = false;
  std::string _seenBy;
};

TEST_P(TenLevelsTest, AGoodPlayerReachesTheLiftUnseenFromAStartNoConeCovers) {
  const LevelRun& run = GetParam();
  // Taken before any strike, so the closing report can set the starting number against those left.
  const std::size_t guards = Game::LevelView::instance->Enemies.size();
  EXPECT_GE(guards, 3u);
  EXPECT_LE(guards, 12u);
  for (const Move& move : run.moves)
    if (!move.guard.empty()) {
      // A misspelt name would otherwise pass unnoticed, since Play treats a guard it cannot find
      // as already struck.
      ASSERT_TRUE(Guard(move.guard)) << "no guard " << move.guard;
    }
  // The clock starts before the standing second, so that second is part of the 90 allowed.
  const float began = Platform::Time::time();
  // Standing at the start for a second: no cone there.
  ASSERT_TRUE(StepUntil([&] { return Platform::Time::time() - began > 1; }, 2));
  EXPECT_FALSE(_seen) << "a guard sees the player's start";

  for (const Move& move : run.moves)
    if (!Play(move)) {
      // A failed move ends the run, since later moves assume the player stands where this one
      // should have left him. The name is blank if no sighting was noted.
      ADD_FAILURE() << "seen by " << _seenBy << "; health " << Model().Health;
      return;
    }
  const Game::LiftView& lift = *Game::LevelView::instance->Lift;
  // Planned from where the last move ended; for levels 1 and 2 that is the start itself.
  const auto route = TestSupport::Route(game->engine(), lift.sceneObject().scene(), Player().Position(), lift.Position());
  ASSERT_FALSE(route.empty()) << "no way to the lift";
  ASSERT_TRUE(TestSupport::Steer(
      *game->runner, kThumb, kStick, [&] { return Player().Position(); }, route,
      [&] { return Vector2::Distance(Player().Position(), lift.Position()) <= lift.Radius; }, 30));
  // The thumb is lifted inside the lift's radius, before the wait for its doors.
  game->runner->SetPointer(false, kThumb);
  Platform::Animator& doors = *lift.GetComponent<Platform::Animator>();
  EXPECT_TRUE(StepUntil([&] { return doors.GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb"); }, 1.01f)) << "won";
  const float took = Platform::Time::time() - began;
  EXPECT_FALSE(_seen) << "seen on the way by " << _seenBy;
  EXPECT_EQ(Model().Health, 3);
  EXPECT_LE(took, 90);
  std::cout << "level " << run.level << " (" << run.idea << "): " << guards << " guards, "
            << Manager().EnemiesCount() << " left standing, won in " << took << " s of game time\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, TenLevelsTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<LevelRun>& test) {
                           // Named by level instead of GoogleTest's default index from zero, so
                           // level 7 reads Level7 and not 6.
                           return "Level" + std::to_string(test.param.level);
                         });

}  // namespace
