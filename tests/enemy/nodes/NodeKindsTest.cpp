/*
 * Runs the node kinds in small routines written as JSON and checks what they make the guard do.
 * Guard sets up the routine and the guard, runner steps move the game on, and Current tells which
 * node has hold of the routine. Where a node should let go, a second state with a PathToNode
 * follows it, so that node becoming current is the proof. Tests with several cases call Dismiss
 * before setting up the next guard. The last test needs no guard and reads the nodes' text
 * straight from the built routine.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemy/nodes/GoToBasePointNode.h"
#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"
#include "enemy/nodes/GoToRandomPointInRadiusNode.h"
#include "enemy/nodes/PathToNode.h"
#include "enemy/nodes/RotateByNode.h"
#include "enemy/nodes/RotateToBasePointNode.h"
#include "enemy/nodes/support/GuardScene.h"
#include "units/AnimationType.h"

namespace NodeTesting {
namespace {

using Game::Enemy::Node;
using Game::Enemy::PathToNode;

// The helper takes the entry time rather than a duration from now, so calls add up from one start:
// 0.15 and then 0.45 steps only the remaining 0.3 s.
class NodeKindsTest : public GuardScene {
 protected:
  // Steps until `seconds` of game time have passed since the routine's first entry.
  void StepUntilSinceEntry(float entry, float seconds) {
    while (Platform::Time::time() < entry + seconds) runner.Step();
  }
};

TEST_F(NodeKindsTest, RotateByTurnsEitherWayOverTheSizeOfItsAngleAtTheRotationSpeedAndLetsGo) {
  struct Case {
    float angle;
  };
  for (const Case c : {Case{90}, Case{-90}}) {
    SCOPED_TRACE(c.angle);
    Guard(R"("states": [{"name": "Turn", "behaviours": [{"type": "RotateByNode", "_angle": )" + std::to_string(c.angle) +
              R"(}]}, {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
              "transitions": [{"from": "Turn", "to": "Hold", "exitTime": 1}])",
          {0, 0}, 30);
    // The first step enters the node, so the entry time is read after it and the turn is measured
    // from there.
    runner.Step();
    const float entry = Platform::Time::time();
    EXPECT_EQ(view->animationType(), Game::AnimationType::Walk);
    // 300 degrees a second: a quarter turn takes 0.3 s.
    StepUntilSinceEntry(entry, 0.15f);
    // After 0.15 s, 45 of the 90 degrees are done: heading 75 for the right turn, -15 for the
    // left. The margin is the 5 degrees turned in a sixtieth of a second, and a little more.
    EXPECT_LT(HeadingOff(30 + c.angle / 2), 5.1f) << "half way round after half the time";
    // The turn is over after 0.3 s; the rest leaves time for the transition to Hold.
    StepUntilSinceEntry(entry, 0.45f);
    EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>()) << "the turn let go";
    EXPECT_LT(HeadingOff(30 + c.angle), 1e-3f);
    EXPECT_EQ(view->animationType(), Game::AnimationType::Idle);
    Dismiss();
  }
}

TEST_F(NodeKindsTest, RotateToBasePointAtTheStartHeadingWritesNothingAndStaysCurrent) {
  Guard(R"("states": [{"name": "Back", "behaviours": [{"type": "RotateToBasePointNode"}]}])", {0, 0}, 40);
  // This step has to come before SetRotation: the node must be entered while the heading is still
  // the start heading of 40, or it would have a turn to make, as in the next test.
  runner.Step();
  Node* back = graph->GetBehaviour<Game::Enemy::RotateToBasePointNode>();
  ASSERT_EQ(Current(), back);
  // Something else turns him meanwhile; a node that wrote its start heading would undo it.
  view->SetRotation(100);
  // Turning back from 100 to 40 would take 0.2 s at 300 degrees a second, so a full second is
  // enough for it to show.
  StepGameSeconds(1);
  EXPECT_LT(HeadingOff(100), 1e-3f);
  EXPECT_EQ(Current(), back);
  EXPECT_FALSE(back->IsCompleted());
}

TEST_F(NodeKindsTest, RotateToBasePointTurnsTheShortWayBackToTheStartHeadingAndHoldsItThere) {
  Guard(R"("states": [{"name": "Back", "behaviours": [{"type": "RotateToBasePointNode"}]}])", {0, 0}, 40);
  // Turned away to 310 when the routine reaches the node: 90 degrees the short way, up through 360.
  view->SetRotation(310);
  // He is already at 310 when this step enters the node, so it finds a turn to make.
  runner.Step();
  const float entry = Platform::Time::time();
  Node* back = graph->GetBehaviour<Game::Enemy::RotateToBasePointNode>();
  StepUntilSinceEntry(entry, 0.15f);
  // Half of the 90 degrees after half of the 0.3 s: 310 + 45 = 355. The long way round would have
  // him at 265 by now.
  EXPECT_LT(HeadingOff(355), 5.1f);
  // Far beyond the end of the turn, so that a node which let go on reaching its heading would be
  // caught.
  StepUntilSinceEntry(entry, 2);
  EXPECT_LT(HeadingOff(40), 1e-3f);
  EXPECT_EQ(Current(), back) << "it never lets go by itself";
  EXPECT_FALSE(back->IsCompleted());
}

TEST_F(NodeKindsTest, GoToLastSeePlayerPositionBeforeAnySightingWalksToTheOriginAndLetsGoThere) {
  BuildFloor();
  Guard(R"("states": [{"name": "Search", "behaviours": [{"type": "GoToLastSeePlayerPositionNode"}]},
                      {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
           "transitions": [{"from": "Search", "to": "Hold", "exitTime": 1}])",
        {4, 3});
  runner.Step();
  Platform::NavAgent& agent = *view->agent();
  // With no sighting to go by, the destination is the zero vector, a walk of five units from (4,
  // 3).
  EXPECT_EQ(agent.destination(), Platform::Vector3(0, 0, 0));
  EXPECT_FALSE(agent.isStopped());
  EXPECT_EQ(view->animationType(), Game::AnimationType::Walk);

  // The time limit makes a walk that never ends fail the check after the loop instead of stepping
  // forever.
  const float until = Platform::Time::time() + 5;
  while (Current() != graph->GetBehaviour<PathToNode>() && Platform::Time::time() < until) runner.Step();
  EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>());
  EXPECT_LT(Platform::Vector2::Distance(view->Position(), {0, 0}), 0.3f);
  EXPECT_TRUE(agent.isStopped()) << "disposed: the agent is told to stop";
  EXPECT_EQ(view->animationType(), Game::AnimationType::Idle);
}

TEST_F(NodeKindsTest, EachGoToKindWalksToItsOwnDestinationAndLetsGoThere) {
  BuildFloor();
  struct Case {
    const char* behaviour;
    // Where the guard stood when the level started; he is put at (4, 3) before the routine runs.
    Platform::Vector2 start;
    // How far from (4, 3) the walk ends, and how far from the start.
    float fromPlaced;
    // A negative distance turns its check off: the walk to the base point is judged by the start
    // alone, the random one by the place he was put at.
    float fromStart;
  };
  const Case cases[] = {
      {R"({"type": "GoToBasePointNode"})", {1, -2}, -1, 0},
      {R"({"type": "GoToRandomPointInRadiusNode", "_radius": 3})", {-5, 5}, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Guard(std::string(R"("states": [{"name": "Walk", "behaviours": [)") + c.behaviour +
              R"(]}, {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
              "transitions": [{"from": "Walk", "to": "Hold", "exitTime": 1}])",
          c.start);
    // Done after Guard has set his start and before the step that enters the node. The base point
    // therefore stays at c.start, while the random point is measured from (4, 3).
    view->SetPosition({4, 3});
    runner.Step();
    Platform::NavAgent& agent = *view->agent();
    // Kept for the arrival check, since a random destination cannot be worked out beforehand.
    const Platform::Vector3 destination = agent.destination();
    const Platform::Vector2 to(destination.x, destination.z);
    if (c.fromPlaced >= 0) {
      // The random point lies on the circle itself, exactly the radius of 3 away, not somewhere
      // inside it.
      EXPECT_NEAR(Platform::Vector2::Distance(to, {4, 3}), c.fromPlaced, 1e-3f);
    }
    if (c.fromStart >= 0) {
      EXPECT_NEAR(Platform::Vector2::Distance(to, c.start), c.fromStart, 1e-3f);
    }
    EXPECT_EQ(view->animationType(), Game::AnimationType::Walk);

    const float until = Platform::Time::time() + 8;
    while (Current() != graph->GetBehaviour<PathToNode>() && Platform::Time::time() < until) runner.Step();
    EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>());
    EXPECT_LT(Platform::Vector2::Distance(view->Position(), to), 0.3f);
    EXPECT_TRUE(agent.isStopped()) << "disposed: the agent is told to stop";
    EXPECT_EQ(view->animationType(), Game::AnimationType::Idle);
    Dismiss();
  }
}

TEST_F(NodeKindsTest, EveryKindEnteredBeforeTheGuardLivesLetsItsStatePlayOnUntouchedAndIsHeldOnceHeLives) {
  BuildFloor();
  // In the guard's sight, so that a shot or an attack made unheard would show.
  playerView->SetPosition({0, 3});
  // The shot last: its bullet would still be in flight in the next case.
  const char* kinds[] = {
      R"({"type": "TimeNode", "_time": 5})",
      R"({"type": "AttackPlayerNode", "_time": 5})",
      R"({"type": "RotateToPlayerNode", "_time": 5})",
      R"({"type": "MoveToNode", "_position": [3, 0, 3]})",
      R"({"type": "PathToNode", "_position": [3, 0, 3]})",
      R"({"type": "RotateByNode", "_angle": 90})",
      R"({"type": "RotateToBasePointNode"})",
      R"({"type": "GoToBasePointNode"})",
      R"({"type": "GoToLastSeePlayerPositionNode"})",
      R"({"type": "GoToRandomPointInRadiusNode", "_radius": 3})",
      R"({"type": "DamagePlayerNode"})",
  };
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    // The last argument keeps the guard from living yet, so the state is entered with nobody to
    // hear it; Live below changes that.
    Guard(std::string(R"("states": [{"name": "Task", "behaviours": [)") + kind + "]}]", {0, 0}, 0, false);
    // Turned and moved off his start, so that a walk or a turn back would show too.
    view->SetPosition({1, -1});
    view->SetRotation(20);
    // Counted anew for each kind, so a bullet shows as a difference whatever the pool already had
    // out.
    const int bullets = bulletPool->CountInstances();
    runner.StepFrames(3);
    EXPECT_EQ(graph->speed(), 1.0f) << "not held: nothing would ever release it";
    EXPECT_EQ(view->animationType(), Game::AnimationType::Idle);
    EXPECT_EQ(view->Position(), Platform::Vector2(1, -1));
    EXPECT_LT(HeadingOff(20), 1e-3f);
    // A path still being worked out counts as a walk too, so both flags have to be off.
    EXPECT_FALSE(view->agent()->hasPath() || view->agent()->pathPending());
    EXPECT_EQ(bulletPool->CountInstances(), bullets);

    Live();
    // Asking for the base type finds whichever kind the single state holds, so the loop needs no
    // type for each case.
    Node* node = graph->GetBehaviour<Node>();
    EXPECT_EQ(Current(), node) << "entered again, heard";
    // Speed 0 is how a node holds its state; the check before Live wants 1, the state playing on.
    EXPECT_EQ(graph->speed(), 0.0f) << "held by the heard node";
    Dismiss();
  }
}

TEST_F(NodeKindsTest, EachKindDescribesItselfByItsClassNameAndItsSetting) {
  struct Case {
    const char* behaviour;
    const char* text;
  };
  const Case cases[] = {
      {R"({"type": "TimeNode", "_time": 1.5})", "(TimeNode) Time: 1.5"},
      {R"({"type": "AttackPlayerNode", "_time": 0.25})", "(AttackPlayerNode) Time: 0.25"},
      {R"({"type": "RotateToPlayerNode", "_time": 2})", "(RotateToPlayerNode) Time: 2"},
      {R"({"type": "MoveToNode", "_position": [1, 0, -2.5]})", "(MoveToNode) Position: (1, 0, -2.5)"},
      {R"({"type": "PathToNode", "_position": [4, 0.5, 4]})", "(PathToNode) Position: (4, 0.5, 4)"},
      {R"({"type": "RotateByNode", "_angle": -90})", "(RotateByNode) Angle: -90"},
      {R"({"type": "GoToRandomPointInRadiusNode", "_radius": 3})", "(GoToRandomPointInRadiusNode) Radius: 3"},
      {R"({"type": "RotateToBasePointNode"})", "(RotateToBasePointNode)"},
      {R"({"type": "GoToBasePointNode"})", "(GoToBasePointNode)"},
      {R"({"type": "GoToLastSeePlayerPositionNode"})", "(GoToLastSeePlayerPositionNode)"},
      {R"({"type": "DamagePlayerNode"})", "(DamagePlayerNode)"},
  };
  for (const Case& c : cases) {
    auto controller = Routine(std::string(R"("states": [{"name": "Node", "behaviours": [)") + c.behaviour + "]}]");
    ASSERT_NE(controller, nullptr) << c.behaviour;
    // The JSON declares one state with one behaviour, so index 0 at each level reaches it. The
    // cast to the base type serves all kinds and gives null for a behaviour that is no Node.
    const auto* node =
        dynamic_cast<const Node*>(controller->layers()[0].states[0].behaviours[0].prototype.get());
    ASSERT_NE(node, nullptr) << c.behaviour;
    // Numbers are written without trailing zeros, 2 and not 2.0, and a kind without a setting
    // gives only its name in brackets.
    EXPECT_EQ(node->ToString(), c.text);
  }
}

}  // namespace
}  // namespace NodeTesting
