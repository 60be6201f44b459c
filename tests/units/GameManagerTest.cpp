/*
 * Exercises the manager's register of units: who can be struck, which enemy is picked, and in what
 * order kills, damage and disposal take effect. The fixture places a player, and tests add enemies
 * at chosen points before they question the manager or have it end someone. Enemies write their
 * life-cycle calls to a shared journal, so an order of events can be compared as a list of
 * strings. Listeners live on the test's stack and have to unsubscribe before the test returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "player/PlayerVisualizer.h"
#include "player/support/PlayerScene.h"
#include "player/states/PlayerState.h"

namespace Game {
namespace {

using PlayerTesting::PlayerScene;
using Journal = std::vector<std::string>;

class GameManagerTest : public PlayerScene {
 protected:
  // The player stands at the origin, so an enemy's coordinates are also its offset from the
  // player.
  GameManagerTest() { CreatePlayer(); }
};

TEST_F(GameManagerTest, TheAttackTestPassesAtTheRadiusAndDoublesItWithTwoDist) {
  // The distances below are chosen around this radius and mean nothing with another.
  ASSERT_EQ(manager->Player()->Radius(), 3);
  struct Case {
    float distance;
    bool atRadius;
    bool atTwice;
  };
  // The limit itself is in range: 3 passes and 3.0005 does not. Doubled, the limit is 6, where 6
  // passes and 6.001 fails.
  for (Case c : {Case{2.0f, true, true}, Case{3.0f, true, true}, Case{3.0005f, false, true}, Case{4.5f, false, true},
                 Case{6.0f, false, true}, Case{6.001f, false, false}}) {
    auto enemy = AddEnemy("Guard", {c.distance, 0});
    EXPECT_EQ(manager->IsPlayerCanAttackEnemy(enemy.get(), false), c.atRadius) << c.distance;
    EXPECT_EQ(manager->IsPlayerCanAttackEnemy(enemy.get(), true), c.atTwice) << c.distance;
    // Takes this case's enemy off the register before the next one is added.
    manager->Kill(*enemy);
  }
}

TEST_F(GameManagerTest, TheLineTestMeetsOnlyThePlayersLayerAndNotADeadPlayer) {
  // Two units away, inside the radius of 3, so distance decides none of the answers here.
  auto enemy = AddEnemy("Guard", {0, 2});
  // A wall between them takes no part: the test asks only whether the line reaches the player.
  Platform::SceneObject& wall = level->CreateObject("Wall");
  wall.SetLayer(10);
  wall.transform().SetPosition({0, 1, 1});
  // Centred at z 1 and 0.2 deep, the wall fills z 0.9 to 1.1, across the line from the enemy at z
  // 2 to the player at z 0.
  wall.AddComponent<Platform::BoxCollider>().SetSize({4, 2, 0.2f});
  EXPECT_TRUE(manager->IsPlayerCanAttackEnemy(enemy.get(), false));
  // The model's health is not touched: putting the view into its dead state is enough to fail the
  // test, and Idle brings the answer back.
  playerView->Die();
  EXPECT_FALSE(manager->IsPlayerCanAttackEnemy(enemy.get(), false));
  playerView->Idle();
  EXPECT_TRUE(manager->IsPlayerCanAttackEnemy(enemy.get(), false));
}

TEST_F(GameManagerTest, TheDisguiseVetoesEveryStrike) {
  AddEnemy("Guard", {0, 1});
  // A null enemy is accepted, and the answer is yes while a guard stands one unit away.
  EXPECT_TRUE(manager->IsPlayerCanAttackEnemy(nullptr, false));
  playerView->SetIsPlant(true);
  EXPECT_EQ(manager->FindNearestEnemy(false), nullptr);
  EXPECT_EQ(manager->FindNearestEnemy(true), nullptr);
  EXPECT_FALSE(manager->IsPlayerCanAttackEnemy(nullptr, false));
}

TEST_F(GameManagerTest, TheFirstRegisteredEnemyInRangeWinsOverACloserOne) {
  AddEnemy("Far", {0, 8});
  auto first = AddEnemy("First", {2.5f, 0});
  auto closer = AddEnemy("Closer", {0, 1});
  // 2.5 and 1 are both within 3, so the order of the AddEnemy calls settles the result, not the
  // distance.
  EXPECT_EQ(manager->FindNearestEnemy(false), first);
  EXPECT_EQ(manager->FindNearestEnemy(true), first);
  manager->Kill(*first);
  EXPECT_EQ(manager->FindNearestEnemy(false), closer);
  // The one beyond both radii was never a candidate and stays registered.
  EXPECT_EQ(manager->EnemiesCount(), 2);
}

TEST_F(GameManagerTest, KillingAnEnemyAnnouncesItRemovesItAndThenKillsIt) {
  auto guard = AddEnemy("Guard", {1, 1});
  AnimationUnitView* killed = nullptr;
  // A local class cannot use the test's local variables, so the listener carries pointers to them.
  struct Listener {
    AnimationUnitView** killed;
    Journal* journal;
    void OnUnitKilled(AnimationUnitView* view) {
      *killed = view;
      journal->push_back("UnitKilled");
    }
  } listener{&killed, &journal};
  manager->UnitKilled += Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
  manager->Kill(*guard);
  EXPECT_EQ(killed, &guard->View());
  // The announcement comes between registration and the kill, so a listener still meets the unit
  // before its Kill runs.
  EXPECT_EQ(journal, (Journal{"Guard:Live", "UnitKilled", "Guard:Kill"}));
  EXPECT_EQ(manager->EnemiesCount(), 0);
  // A handler built anew from the same method and object matches the one that was added.
  manager->UnitKilled -= Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
}

TEST_F(GameManagerTest, DamageAtHealthOneKillsThePlayerWhoStaysRegistered) {
  model->Health = 1;
  int changes = 0;
  struct Counter {
    int* count;
    void OnChanged() { ++*count; }
  } counter{&changes};
  model->Changed += Core::Handler::Of<&Counter::OnChanged>(&counter);
  AnimationUnitView* killed = nullptr;
  struct Listener {
    AnimationUnitView** killed;
    void OnUnitKilled(AnimationUnitView* view) { *killed = view; }
  } listener{&killed};
  manager->UnitKilled += Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
  Player::PlayerController* player = manager->Player();

  manager->Damage(*player);

  EXPECT_EQ(model->Health, 0);
  // One hit raises Changed once, although it also ends the player.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(killed, playerView);
  // Unlike a killed enemy, a dead player can still be asked for.
  EXPECT_EQ(manager->Player(), player);
  EXPECT_TRUE(player->IsDied());
  EXPECT_FALSE(playerView->collider()->enabled());
  EXPECT_EQ(player->stateManager().Current(), nullptr);
  // The blood shows where he stands, one unit up.
  auto blood = Effects("BloodPlayer");
  // ASSERT, because the next check indexes the first effect.
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_EQ(blood[0]->transform().position(), Platform::Vector3(0, 1, 0));
  manager->UnitKilled -= Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
  model->Changed -= Core::Handler::Of<&Counter::OnChanged>(&counter);
}

TEST_F(GameManagerTest, DisposeEndsEveryoneWithoutAKill) {
  AddEnemy("A", {4, 4});
  AddEnemy("B", {5, 5});
  int kills = 0;
  struct Listener {
    int* kills;
    void OnUnitKilled(AnimationUnitView*) { ++*kills; }
  } listener{&kills};
  manager->UnitKilled += Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
  Player::PlayerController* player = manager->Player();
  // Makes sure a state is running, so that Dispose has something to end.
  ASSERT_NE(player->stateManager().Current(), nullptr);

  manager->Dispose();

  EXPECT_EQ(kills, 0);
  // Enemies go in the order they were registered, through Dispose and not Kill, which is why no
  // listener hears of it.
  EXPECT_EQ(journal, (Journal{"A:Live", "B:Live", "A:Dispose", "B:Dispose"}));
  EXPECT_EQ(manager->EnemiesCount(), 0);
  EXPECT_EQ(manager->Player(), nullptr);
  // The frame releases the player's controller and states.
  runner.Step();
  manager->UnitKilled -= Core::HandlerOf<AnimationUnitView*>::Of<&Listener::OnUnitKilled>(&listener);
}

}  // namespace
}  // namespace Game
