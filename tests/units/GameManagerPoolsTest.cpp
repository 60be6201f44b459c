#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/ComponentPoolFactory.h"
#include "platform/content/SceneLoader.h"
#include "player/support/PlayerScene.h"
#include "units/UnitView.h"

namespace Game {
namespace {

using Journal = std::vector<std::string>;

class PooledView final : public UnitView {};

// A cash piece or a bullet as the registry handles them: a pooled view and a controller that
// writes what it is asked.
class FakePiece final : public ICashController, public IBulletController {
 public:
  FakePiece(PooledView& view, const UI::Pool::ComponentPoolFactory& pool, Journal& journal)
      : _view(view), _pool(pool), _journal(journal) {}
  UnitView& View() const override { return _view; }
  void Scatter(float) override { _journal.push_back("Scatter"); }
  void Fly(const Platform::Vector3&, const Platform::Vector2&) override { _journal.push_back("Fly"); }
  void Dispose() override { _journal.push_back("Dispose, " + std::to_string(_pool.CountInstances()) + " out"); }

 private:
  PooledView& _view;
  const UI::Pool::ComponentPoolFactory& _pool;
  Journal& _journal;
};

// The game scene's two pools, each of clones of a pooled view.
class GameManagerPoolsTest : public PlayerTesting::PlayerScene {
 protected:
  GameManagerPoolsTest() {
    engine.registry().Register<PooledView>("PooledView");
    cashPool = Pool("Cash");
    bulletPool = Pool("Bullets");
    gameView->CashPool = Platform::Ref<UI::Pool::ComponentPoolFactory>(cashPool);
    gameView->BulletPool = Platform::Ref<UI::Pool::ComponentPoolFactory>(bulletPool);
    CreatePlayer();
    manager->CashCollected += Core::Handler::Of<&GameManagerPoolsTest::OnCashCollected>(this);
  }
  ~GameManagerPoolsTest() override {
    manager->CashCollected -= Core::Handler::Of<&GameManagerPoolsTest::OnCashCollected>(this);
  }

  UI::Pool::ComponentPoolFactory* Pool(const std::string& name) {
    std::string error;
    Platform::SceneObject* prefab = Platform::SceneLoader(engine).LoadPrefab(name, R"({ "objects": [ {
        "name": "Pool", "components": [ { "type": "ComponentPoolFactory", "_template": "@./Template", "_content": "@./Content" } ],
        "children": [ { "name": "Template", "active": false, "components": [ { "type": "PooledView" } ] },
                      { "name": "Content" } ] } ] })",
                                                                              engine.assets().templates(), error);
    EXPECT_NE(prefab, nullptr) << error;
    engine.SetActiveScene(*game);
    return Platform::Instantiate(*prefab).GetComponent<UI::Pool::ComponentPoolFactory>();
  }
  std::shared_ptr<FakePiece> Piece(UI::Pool::ComponentPoolFactory& pool) {
    return std::make_shared<FakePiece>(*pool.Get<PooledView>(), pool, journal);
  }
  void OnCashCollected() { journal.push_back("CashCollected, " + std::to_string(cashPool->CountInstances()) + " out"); }

  UI::Pool::ComponentPoolFactory* cashPool = nullptr;
  UI::Pool::ComponentPoolFactory* bulletPool = nullptr;
};

TEST_F(GameManagerPoolsTest, ACollectedPieceIsAnnouncedBeforeItsViewGoesBackAndLeavesTheRegistry) {
  std::shared_ptr<FakePiece> cash = Piece(*cashPool);
  manager->AddCash(cash, 1.5f);
  manager->CollectCash(*cash);
  EXPECT_EQ(journal, (Journal{"Scatter", "CashCollected, 1 out", "Dispose, 0 out"}));
  journal.clear();
  manager->Dispose();
  EXPECT_TRUE(journal.empty());
}

TEST_F(GameManagerPoolsTest, ABulletAtItsEndAndEveryPieceAtTheLevelsEndGoBackToTheirPools) {
  std::shared_ptr<FakePiece> bullet = Piece(*bulletPool);
  manager->AddBullet(bullet, {0, 1, 0}, {3, 3});
  manager->Kill(static_cast<IBulletController&>(*bullet));
  EXPECT_EQ(journal, (Journal{"Fly", "Dispose, 0 out"}));
  EXPECT_EQ(bulletPool->CountInstances(), 0);

  std::shared_ptr<FakePiece> cash = Piece(*cashPool);
  manager->AddCash(cash, 0);
  std::shared_ptr<FakePiece> flying = Piece(*bulletPool);
  manager->AddBullet(flying, {0, 1, 0}, {3, 3});
  journal.clear();
  manager->Dispose();
  EXPECT_EQ(journal, (Journal{"Dispose, 0 out", "Dispose, 0 out"}));
  EXPECT_EQ(cashPool->CountInstances(), 0);
  EXPECT_EQ(bulletPool->CountInstances(), 0);
}

}  // namespace
}  // namespace Game
