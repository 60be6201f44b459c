/*
 * Checks how an enemy's live state follows the nodes its animator graph enters: a node is injected
 * on entry, processed once a frame, and disposed when another node enters, when it completes or
 * when the live state ends. Two probe node kinds count these calls, and the fixture gives one
 * guard a graph with a state for each node kind under test. Tests enter states by name, step the
 * runner and read the counters, the current node and the view. The counters belong to the graph's
 * own node instances, so they add up over repeated entries unless a test resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/injection/Injector.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/Node.h"
#include "enemy/states/EnemyLiveState.h"
#include "enemy/nodes/support/GuardScene.h"

namespace Game::Enemy::States {
namespace {

// A node that counts what the live state does with it and lets go when the test says so.
template <int Tag>
class Probe final : public Node {
 public:
  // Names the private field for the injector to fill. Tests read it back to tell whether an entry
  // was heard.
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&Probe::_enemyController);
  }

  void Process() override { ++processed; }
  void Dispose() override { ++disposed; }
  void InjectWith(Injection::Injector& injector) override { injector.Inject(this); }
  // Lets a test complete the node between two frames, at a point of its choosing, instead of from
  // within Process.
  void Finish() { NextNode(); }
  EnemyController* injected() const { return _enemyController; }

  int processed = 0;
  int disposed = 0;

 private:
  // Stays null until the live state hears the node's entry, which the last test relies on.
  EnemyController* _enemyController = nullptr;
};
using ProbeA = Probe<1>;
using ProbeB = Probe<2>;

// One guard whose graph has a holding state per node kind; the test enters them by name.
class EnemyLiveStateTest : public NodeTesting::GuardScene {
 protected:
  // The probe kinds must be registered before the routine is parsed, because Routine resolves type
  // names against this registry. None of the states has a transition, so the graph stays wherever
  // Enter puts it, and the times of 100 keep those nodes from running out during a test.
  EnemyLiveStateTest() {
    animation->behaviours().Register<ProbeA>("ProbeA");
    animation->behaviours().Register<ProbeB>("ProbeB");
    BuildFloor();
    Guard(Routine(R"("states": [
      {"name": "Idle"},
      {"name": "A", "behaviours": [{"type": "ProbeA"}]},
      {"name": "B", "behaviours": [{"type": "ProbeB"}]},
      {"name": "Attack", "behaviours": [{"type": "AttackPlayerNode", "_time": 100}]},
      {"name": "MoveTo", "behaviours": [{"type": "MoveToNode", "_position": [0, 0, 3]}]},
      {"name": "Wait", "behaviours": [{"type": "TimeNode", "_time": 100}]},
      {"name": "Base", "behaviours": [{"type": "GoToBasePointNode"}]},
      {"name": "LastSeen", "behaviours": [{"type": "GoToLastSeePlayerPositionNode"}]}])"));
    runner.Step();
  }

  // The cast is dereferenced directly, so call this only while the enemy is in his live state.
  EnemyLiveState& Live() const { return *dynamic_cast<EnemyLiveState*>(enemy->stateManager().Current()); }
  // Enters a state at once, as the graph's own update would.
  void Enter(const char* state) {
    graph->Play(state);
    // The zero-length update enters the state without any time passing, so no post tick falls
    // between two Enter calls in a row.
    graph->Update(0);
  }
  // Nodes are looked up by type, which is why the two probes are separate instantiations of the
  // template.
  ProbeA& A() const { return *graph->GetBehaviour<ProbeA>(); }
  ProbeB& B() const { return *graph->GetBehaviour<ProbeB>(); }
};

TEST_F(EnemyLiveStateTest, AnUnseenPlayerLeavesTheLastSightingAsItWasAndTheViewHearsSoEveryFrame) {
  // With a player model on the HUD the guard's watch can count sightings, which the base scene
  // otherwise rules out. The high health leaves the player room to take hits while he is in view.
  hud->player = model;
  model->Health = 1000;
  EXPECT_EQ(enemy->LastSeePlayerPosition(), Platform::Vector2(0, 0)) << "before any sighting";
  runner.StepFrames(5);
  EXPECT_EQ(enemy->LastSeePlayerPosition(), Platform::Vector2(0, 0));
  EXPECT_FALSE(view->seePlayer());

  // Close in front of the guard, who stands at the origin facing 0.
  playerView->SetPosition({0.5f, 3});
  runner.StepFrames(3);
  EXPECT_EQ(enemy->LastSeePlayerPosition(), Platform::Vector2(0.5f, 3));
  EXPECT_TRUE(view->seePlayer());

  playerView->SetPosition({30, 30});
  for (int frame = 0; frame < 30; ++frame) {
    // A verdict given in between is overruled by the next frame's.
    if (frame == 15) view->SetSeePlayer(true);
    runner.Step();
    EXPECT_EQ(enemy->LastSeePlayerPosition(), Platform::Vector2(0.5f, 3)) << frame;
    EXPECT_FALSE(view->seePlayer()) << frame;
  }
  EXPECT_TRUE(view->playerEscape()) << "told he is gone, the guard searches";
}

TEST_F(EnemyLiveStateTest, OfTwoNodesEnteredBeforeAPostTickTheFirstIsDisposedAndOnlyTheSecondRuns) {
  Enter("A");
  EXPECT_EQ(A().injected(), enemy.get()) << "injected from the enemy's own scope while entering";
  Enter("B");
  EXPECT_EQ(A().disposed, 1);
  EXPECT_EQ(B().disposed, 0);
  EXPECT_EQ(B().injected(), enemy.get());
  runner.StepFrames(3);
  EXPECT_EQ(A().processed, 0);
  EXPECT_EQ(A().disposed, 1);
  EXPECT_EQ(B().processed, 3);
  EXPECT_EQ(Live().currentNode(), &B());
}

TEST_F(EnemyLiveStateTest, ACompletedNodeIsDisposedExactlyOnceWhoeverComesFirst) {
  for (bool nextEntersFirst : {false, true}) {
    SCOPED_TRACE(nextEntersFirst ? "the next node enters before the POST_TICK" : "the POST_TICK comes first");
    // The first pass leaves the graph in A, so going through Idle makes the next entry of A a
    // fresh one. Both passes use the same probe instances, hence the reset counters.
    Enter("Idle");
    A().processed = A().disposed = 0;
    B().processed = B().disposed = 0;
    Enter("A");
    runner.Step();
    ASSERT_EQ(A().processed, 1);
    // If nothing else enters, the next post tick finds A completed, disposes it and leaves no
    // current node. If B enters first, its entry disposes A, and the post tick must not do so
    // again.
    A().Finish();
    EXPECT_TRUE(A().IsCompleted());
    if (nextEntersFirst) {
      Enter("B");
      EXPECT_EQ(A().disposed, 1);
    }
    runner.StepFrames(3);
    EXPECT_EQ(A().processed, 1) << "a completed node is not processed";
    EXPECT_EQ(A().disposed, 1);
    EXPECT_EQ(Live().currentNode(), nextEntersFirst ? static_cast<Node*>(&B()) : nullptr);
  }
}

TEST_F(EnemyLiveStateTest, OnlyAttackNodesSetTheAttackMarkAndOnlyTheWalksBackClearIt) {
  const struct {
    const char* state;
    // The steps run in order on one live state because the mark carries over: Attack sets it,
    // MoveTo, Wait and A keep it, and Base clears it. The final Wait shows that a cleared mark
    // carries over too.
    bool attacked;
  } steps[] = {{"Attack", true}, {"MoveTo", true}, {"Wait", true},   {"A", true},
               {"Base", false},  {"Attack", true}, {"LastSeen", false}, {"Wait", false}};
  EXPECT_FALSE(Live().isAttacked());
  for (const auto& step : steps) {
    Enter(step.state);
    EXPECT_EQ(Live().isAttacked(), step.attacked) << step.state;
  }
  Enter("Attack");
  enemy->Live();
  EXPECT_FALSE(Live().isAttacked()) << "a new stay starts unmarked";
}

TEST_F(EnemyLiveStateTest, TheEndOfTheLiveStateDisposesItsNodeAndHearsNoMoreEntries) {
  Enter("A");
  enemy->Dispose();
  EXPECT_EQ(A().disposed, 1);
  // The graph outlives the enemy's live state and still enters B, so the missing injection and the
  // zero counts show that the subscription has ended.
  Enter("B");
  runner.StepFrames(3);
  EXPECT_EQ(B().injected(), nullptr) << "nobody listens";
  EXPECT_EQ(B().processed, 0);
  EXPECT_EQ(A().disposed, 1);
  EXPECT_EQ(B().disposed, 0);
}

}  // namespace
}  // namespace Game::Enemy::States
