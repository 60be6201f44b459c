#pragma once

#include <memory>

#include "platform/math/Vector2.h"

namespace Injection {
class Context;
class Injector;
}  // namespace Injection

namespace Game {

class IBulletController;
class ICashController;
class IEnemyController;
class IPlayerController;
namespace Bullet {
class BulletController;
}
namespace Cash {
class CashController;
}
namespace Enemy {
class EnemyView;
}
namespace Player {
class PlayerController;
}
namespace UI::Pool {
class ComponentPoolFactory;
}

// How the game manager makes the controllers of the features above it, which it may not include:
// the game's start-up gives it the factory the game plays with (flow/GameExtension.cpp).
class IUnitFactory {
 public:
  // A new cash piece: the controller as the game manager hands it out, and the same object as the
  // manager drives it.
  struct MadeCash {
    std::shared_ptr<Cash::CashController> controller;
    ICashController* unit = nullptr;
  };
  // The player's new controller, the same way.
  struct MadePlayer {
    std::shared_ptr<Player::PlayerController> controller;
    IPlayerController* unit = nullptr;
  };
  // A new bullet, the same way.
  struct MadeBullet {
    std::shared_ptr<Bullet::BulletController> controller;
    IBulletController* unit = nullptr;
  };

  virtual ~IUnitFactory() = default;

  // A cash piece on a view taken from `pool`, put on the floor at `position`, with its child
  // context over `context`, injected by `injector`.
  virtual MadeCash MakeCash(UI::Pool::ComponentPoolFactory& pool, Platform::Vector2 position, Injection::Context& context,
                            Injection::Injector& injector) = 0;
  // The player's controller on the level's player view, over `context`, injected by `injector`,
  // not yet started.
  virtual MadePlayer MakePlayer(Injection::Context& context, Injection::Injector& injector) = 0;
  // A bullet on a view taken from `pool`, injected by `injector`, not yet flying.
  virtual MadeBullet MakeBullet(UI::Pool::ComponentPoolFactory& pool, Injection::Injector& injector) = 0;
  // The controller of the level's enemy `view`, over `context`, injected by `injector` as its own
  // type, not yet started.
  virtual std::shared_ptr<IEnemyController> MakeEnemy(Enemy::EnemyView& view, Injection::Context& context,
                                                      Injection::Injector& injector) = 0;
};

}  // namespace Game
