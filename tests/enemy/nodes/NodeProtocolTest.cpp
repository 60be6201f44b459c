/*
 * Runs guards through small authored routines and checks when a node is processed, completed and
 * disposed, relative to the frame that enters it. Each test gives a guard a routine, advances the
 * runner and reads back the graph's state, the live state's current node and the view's pose. The
 * inherited graph, view and enemy point at the guard made last, so a test that needs several
 * guards handles them one after another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy/nodes/PathToNode.h"
#include "enemy/nodes/TimeNode.h"
#include "enemy/nodes/support/GuardScene.h"
#include "units/AnimationType.h"

namespace NodeTesting {
namespace {

using Game::Enemy::Node;
using Game::Enemy::PathToNode;

class NodeProtocolTest : public GuardScene {};

TEST_F(NodeProtocolTest, ATaskOfNoDurationEndsAtTheFirstPostTickAfterTheClockMovesNeverInTheInstantOfItsEntry) {
  struct Case {
    const char* task;
  };
  // The guard stands at (2, 0, 3) facing 40.
  const Case cases[] = {{R"({"type": "TimeNode", "_time": 0})"},
                        {R"({"type": "MoveToNode", "_position": [2, 0, 3]})"},
                        {R"({"type": "RotateByNode", "_angle": 0})"}};
  // Each task is already fulfilled where the guard stands, so nothing but the order of entry,
  // clock and post tick can delay its completion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    Guard(std::string(R"("states": [{"name": "Task", "behaviours": [)") + c.task +
              R"(]}, {"name": "After", "behaviours": [{"type": "PathToNode"}]}],
              "transitions": [{"from": "Task", "to": "After", "exitTime": 1}])",
          {2, 3}, 40);
    Node* task = graph->GetBehaviour<Node>();
    // Checked after every step, so a task that nudges the guard even in its completing frame is
    // caught. The view's position is two-dimensional: its y is the third component of _position.
    // The heading is compared the short way round, so 400 would count as 40.
    auto untouched = [&] {
      EXPECT_FLOAT_EQ(view->Position().x, 2);
      EXPECT_FLOAT_EQ(view->Position().y, 3);
      EXPECT_LT(HeadingOff(40), 1e-3f);
    };

    runner.Step();
    EXPECT_EQ(Current(), task);
    EXPECT_FALSE(task->IsCompleted()) << "processed in the instant of its entry";
    untouched();
    runner.Step(0);
    EXPECT_FALSE(task->IsCompleted()) << "a frame in which the clock stood still";
    untouched();
    runner.Step();
    EXPECT_TRUE(task->IsCompleted());
    untouched();
    // One more frame gives the graph an update after the completion, in which the exitTime
    // transition can be taken.
    runner.Step();
    EXPECT_EQ(State(), "After");
    EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>());
    untouched();
    // The next Guard call overwrites graph, view and enemy, so this guard has to be removed while
    // they still point at him.
    Dismiss();
  }
}

TEST_F(NodeProtocolTest, OfTwoNodesEnteredInOneUpdateTheFirstIsDisposedByTheSecondsEntryAndNeverProcessed) {
  // Walk is left in the very update that enters it.
  Guard(Routine(R"("states": [{"name": "Walk", "behaviours": [{"type": "MoveToNode", "_position": [5, 0, 0]}]},
                             {"name": "Wait", "behaviours": [{"type": "TimeNode", "_time": 0.5}]},
                             {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
                 "transitions": [{"from": "Walk", "to": "Wait", "conditions": [{"parameter": "skip"}]},
                                 {"from": "Wait", "to": "Hold", "exitTime": 1}])",
                R"({"name": "skip", "type": "bool", "default": true})"));
  runner.Step();
  EXPECT_EQ(State(), "Wait");
  EXPECT_EQ(Current(), graph->GetBehaviour<Game::Enemy::TimeNode>());
  EXPECT_EQ(view->animationType(), Game::AnimationType::Idle) << "the walk's Dispose shows idle again";

  // Twice the 0.5 wait, which leaves room for the move into Hold. A walk still running would have
  // brought x towards 5 by now.
  StepGameSeconds(1);
  EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>());
  EXPECT_FLOAT_EQ(view->Position().x, 0) << "the walk was never processed";
}

TEST_F(NodeProtocolTest, ANodeEnteredBeforeTheGuardLivesLetsItsStatePlayOnAndTheRoutineRestartsOnceHeLives) {
  Guard(R"("states": [{"name": "Wait", "behaviours": [{"type": "TimeNode", "_time": 0.2}]},
                      {"name": "Turn", "behaviours": [{"type": "RotateByNode", "_angle": 90}]},
                      {"name": "Hold", "behaviours": [{"type": "PathToNode"}]}],
           "transitions": [{"from": "Wait", "to": "Turn", "exitTime": 1}, {"from": "Turn", "to": "Hold", "exitTime": 1}])",
        {0, 0}, 0, false);
  // No controller exists until Live() is called and enemy is still null, so Current() must not be
  // used up to that point.
  runner.Step();
  EXPECT_EQ(State(), "Wait");
  EXPECT_EQ(graph->speed(), 1.0f) << "not held: nothing would ever release it";
  // Played on unheard into the next state, as far as it gets before he lives.
  StepGameSeconds(1.1f);
  EXPECT_NE(State(), "Wait");

  Live();
  // From its first state, heard: the whole wait, then the turn, then the hold.
  EXPECT_EQ(State(), "Wait");
  EXPECT_EQ(Current(), graph->GetBehaviour<Game::Enemy::TimeNode>());
  EXPECT_EQ(graph->speed(), 0.0f) << "held by the heard node";
  // 0.15 stops short of the 0.2 wait. The 1.5 seconds after it cover the remaining 0.05, the turn
  // by 90 and the move into Hold.
  StepGameSeconds(0.15f);
  EXPECT_EQ(State(), "Wait") << "the wait lasts its authored time";
  StepGameSeconds(1.5f);
  EXPECT_EQ(Current(), graph->GetBehaviour<PathToNode>());
  EXPECT_LT(HeadingOff(90), 1e-3f);
}

}  // namespace
}  // namespace NodeTesting
