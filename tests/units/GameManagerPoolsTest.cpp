#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash/support/PlayedLevel.h"
#include "flow/states/GamePlayState.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "ui/GameHud.h"
#include "units/LevelView.h"

namespace Game {
namespace {

using Config::GameParam;

// The game manager with the game scene's own pools, in a level being played.
class GameManagerPoolsTest : public CashTesting::PlayedLevel {
 protected:
 public:
 public:
  void OnCashCollected() { outWhenCollected.push_back(CashPool().CountInstances()); }

 protected:
  static int MoneyEffects() {
    int count = 0;
    for (auto* effect : Platform::FindAll<Platform::ParticleSystem>())
      if (effect->sceneObject().name() == "Money") ++count;
    return count;
  }
  // Every clone each pool holds, out or parked.
  static std::vector<Platform::SceneObject*> Clones(UI::Pool::ComponentPoolFactory& pool) {
    std::vector<Platform::SceneObject*> clones;
    for (Platform::Transform* child : pool.Content()->children()) clones.push_back(&child->sceneObject());
    return clones;
  }

  std::vector<int> outWhenCollected;
};

TEST_F(GameManagerPoolsTest, ACollectedPieceIsAnnouncedBeforeItsViewGoesBackAndLeavesTheRegistry) {
  Manager().CashCollected += Core::Handler::Of<&GameManagerPoolsTest::OnCashCollected>(this);
  Manager().CreateCash({2, 2}, 0);
  Manager().CreateCash({2, 2}, 1);
  Cash::CashController& first = *Manager().Cashes().front();
  Platform::Ref<Cash::CashView> view(first.View());
  Manager().CollectCash(first);
  EXPECT_EQ(outWhenCollected, std::vector<int>{2});
  EXPECT_EQ(CashPool().CountInstances(), 1);
  EXPECT_FALSE(view->sceneObject().activeSelf());
  ASSERT_EQ(Manager().Cashes().size(), 1u);
  EXPECT_NE(Manager().Cashes().front().get(), &first);
  EXPECT_EQ(MoneyEffects(), 1);
  Manager().CashCollected -= Core::Handler::Of<&GameManagerPoolsTest::OnCashCollected>(this);
}

// The lost level's retry ends the play state, which empties the manager: the pieces and bullets
// still out go back to their pools, each piece with its "money" burst, and stay where they are.
TEST_F(GameManagerPoolsTest, ClearingTheLevelReturnsEveryPieceAndBulletInFlightAndStopsThem) {
  Config().ParamsMap[GameParam::ScatterCashFlyTime] = 100.0f;
  const Platform::Vector2 player = Player().Position();
  for (int i = 0; i < 4; ++i) Manager().CreateCash({player.x + 3, player.y + 3}, static_cast<float>(i));
  Manager().CreateBullet({0, 1.2f, 10}, {0, -40});
  Manager().CreateBullet({-5, 1.2f, 0}, {45, 0});
  game->runner->StepFrames(10);
  // One piece collected before the end is not touched again.
  Manager().CollectCash(*Manager().Cashes().front());
  ASSERT_EQ(MoneyEffects(), 1);

  for (int hit = 0; hit < 3; ++hit) Manager().Damage(Player());
  ASSERT_TRUE(StepUntil([&] { return UI::GameHud::instance->sceneObject().scene().Find("HUD/Lose Screen")->activeSelf(); }, 2.01f));
  EXPECT_EQ(CashPool().CountInstances(), 3);
  EXPECT_EQ(BulletPool().CountInstances(), 2);
  game->Tap(kRetry);
  ASSERT_FALSE(Playing());

  EXPECT_EQ(CashPool().CountInstances(), 0);
  EXPECT_EQ(BulletPool().CountInstances(), 0);
  EXPECT_TRUE(Manager().Cashes().empty());
  EXPECT_TRUE(Manager().Bullets().empty());
  EXPECT_EQ(MoneyEffects(), 4);
  std::vector<Platform::SceneObject*> clones = Clones(CashPool());
  for (Platform::SceneObject* clone : Clones(BulletPool())) clones.push_back(clone);
  std::vector<Platform::Vector3> parked;
  for (Platform::SceneObject* clone : clones) {
    EXPECT_FALSE(clone->activeSelf()) << clone->name();
    parked.push_back(clone->transform().position());
  }
  game->runner->StepFrames(30);
  for (std::size_t i = 0; i < clones.size(); ++i) EXPECT_EQ(clones[i]->transform().position(), parked[i]);

  // The next level takes its pieces from the same clones.
  const std::size_t made = Clones(CashPool()).size();
  ASSERT_TRUE(StepUntil([&] { return Playing() && LevelView::instance; }, 5));
  Manager().CreateCash({0, 0}, 0);
  EXPECT_EQ(CashPool().CountInstances(), 1);
  EXPECT_EQ(Clones(CashPool()).size(), made);
}

}  // namespace
}  // namespace Game
