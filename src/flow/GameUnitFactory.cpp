/*
 * Makes the controllers of the level's units on request, taking cash and bullet views from a pool
 * and the enemy's view from the caller. The methods share one order: get the view where one is
 * needed, construct the controller, then let the injector fill its marked fields. The factory
 * keeps nothing; the returned shared pointers own the controllers.
 */
#include "flow/GameUnitFactory.h"

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/pool/ComponentPoolFactory.h"
#include "enemy/EnemyController.h"
#include "enemy/EnemyView.h"
#include "enemy/bullet/BulletController.h"
#include "enemy/bullet/BulletView.h"
#include "platform/base/Assert.h"
#include "player/PlayerController.h"
#include "units/GameManager.h"

namespace Game {

IUnitFactory::MadeCash GameUnitFactory::MakeCash(UI::Pool::ComponentPoolFactory& pool, Platform::Vector2 position,
                                                 Injection::Context& context, Injection::Injector& injector) {
  Cash::CashView* view = pool.Get<Cash::CashView>();
  QC_ASSERT(view != nullptr, "GameManager::CreateCash: the cash pool's template has no CashView");
  auto cash = std::make_shared<Cash::CashController>(*view, position, context);
  // Injection follows construction, so the controller's constructor cannot use the injected fields
  // yet.
  injector.Inject(cash);
  // Both members refer to one controller: the shared pointer owns it, and the raw pointer is good
  // only while an owner remains.
  return {cash, cash.get()};
}

IUnitFactory::MadePlayer GameUnitFactory::MakePlayer(Injection::Context& context, Injection::Injector& injector) {
  auto player = std::make_shared<Player::PlayerController>(context);
  injector.Inject(player);
  return {player, player.get()};
}

IUnitFactory::MadeBullet GameUnitFactory::MakeBullet(UI::Pool::ComponentPoolFactory& pool,
                                                     Injection::Injector& injector) {
  Bullet::BulletView* view = pool.Get<Bullet::BulletView>();
  QC_ASSERT(view != nullptr, "GameManager::CreateBullet: the bullet pool's template has no BulletView");
  // The controller takes the view by reference, hence the null check on the pool's result just
  // before.
  auto bullet = std::make_shared<Bullet::BulletController>(*view);
  injector.Inject(bullet);
  return {bullet, bullet.get()};
}

std::shared_ptr<IEnemyController> GameUnitFactory::MakeEnemy(Enemy::EnemyView& view, Injection::Context& context,
                                                             Injection::Injector& injector) {
  // Injected as its own type, so that its marked fields are known.
  auto enemy = std::make_shared<Enemy::EnemyController>(view, context);
  injector.Inject(enemy);
  return enemy;
}

}  // namespace Game
