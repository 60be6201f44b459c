#pragma once

#include <memory>

#include "units/IUnitFactory.h"

namespace Game {

// The controllers the game manager makes, for the game as it is played: the game's start-up gives
// the manager this factory, and so do tests that play a level's units without the start-up.
class GameUnitFactory : public IUnitFactory {
 public:
  MadeCash MakeCash(UI::Pool::ComponentPoolFactory& pool, Platform::Vector2 position, Injection::Context& context,
                    Injection::Injector& injector) override;
  MadePlayer MakePlayer(Injection::Context& context, Injection::Injector& injector) override;
  MadeBullet MakeBullet(UI::Pool::ComponentPoolFactory& pool, Injection::Injector& injector) override;
  std::shared_ptr<IEnemyController> MakeEnemy(Enemy::EnemyView& view, Injection::Context& context,
                                              Injection::Injector& injector) override;
};

}  // namespace Game
