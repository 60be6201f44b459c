#pragma once

#include <memory>
#include <vector>

#include "core/events/Action.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "units/GameView.h"
#include "units/IBulletController.h"
#include "units/IEnemyController.h"
#include "units/IPlayerController.h"
#include "units/IUnitFactory.h"

namespace Game {

class AnimationUnitView;
namespace Player {
class PlayerController;
}
namespace Cash {
class CashController;
}
namespace Bullet {
class BulletController;
}
namespace Enemy {
class EnemyView;
}

// The registry of the level's live units: the player's controller, the enemies (in registration
// order), the cash pieces and the bullets. It owns their controllers, borrows pooled views for cash
// and bullets, decides whether the player can strike an enemy, applies damage to the player and
// announces kills and collected cash. One manager serves the whole run; the play state fills it at
// the start of a level and empties it with Dispose at the end.
class GameManager {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&GameManager::_injector).Private(&GameManager::_context).Private(&GameManager::_gameView);
  }

  GameManager();
  // With the factory of the controllers it makes; the game's start-up gives the game's own.
  explicit GameManager(std::unique_ptr<IUnitFactory> units);
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // An enemy or the player was killed, with the killed unit's view.
  Core::Action<AnimationUnitView*> UnitKilled;
  Core::Action<> CashCollected;

  // Null between levels; kept after the player's death so that the play state can ask IsDied.
  Game::Player::PlayerController* Player() const { return _player.get(); }
  // Enemies of the level not yet killed.
  int EnemiesCount() const { return static_cast<int>(_enemies.size()); }
  // The pieces and bullets still out, in creation order.
  const std::vector<std::shared_ptr<Cash::CashController>>& Cashes() const { return _cashes; }
  const std::vector<std::shared_ptr<Bullet::BulletController>>& Bullets() const { return _bullets; }

  void CreatePlayer();

  // The enemy's controller for a view of the level, made over the root context, injected,
  // registered after those made before and started.
  void CreateEnemy(Enemy::EnemyView& enemy);
  // The registration half of creating an enemy: the controller (made with its view, and given as
  // its own type so that its marked fields are known) is injected from the root context, appended
  // and started.
  template <class T>
  void AddEnemy(std::shared_ptr<T> enemy) {
    _injector->Inject(enemy);
    _enemies.push_back(enemy);
    enemy->Live();
  }

  // A cash piece on a view from the cash pool, at `position` on the floor, bursting out at `alpha`
  // radians.
  void CreateCash(Platform::Vector2 position, float alpha);
  // A bullet on a view from the bullet pool, flying from the muzzle at `startPosition` to the floor
  // point `endPosition`.
  void CreateBullet(Platform::Vector3 startPosition, Platform::Vector2 endPosition);

  // The bullet's flight ended: its view goes back to the bullet pool.
  void Kill(IBulletController& bullet);
  // The player's strike killed the enemy: UnitKilled, removal from the registry, then its death.
  void Kill(IEnemyController& enemy);
  // The piece reached the player: CashCollected, then its view goes back to the cash pool.
  void CollectCash(Cash::CashController& cashController);

  // An enemy's shot hit: feedback, one health point less, and at zero the player's death. A dead
  // player is not guarded against: each further hit lowers Health and kills again.
  void Damage(IPlayerController& player);

  // The first registered enemy the player can strike; enemies are not ranked by distance.
  std::shared_ptr<IEnemyController> FindNearestEnemy(bool twoDist);
  // Not while disguised; within the attack radius (doubled with twoDist) on the floor; and a line
  // from the enemy meets a collider on the "Player" layer. A null enemy passes unless disguised.
  bool IsPlayerCanAttackEnemy(const IEnemyController* enemy, bool twoDist);

  // Ends every controller of the level without killing anyone or raising an event.
  void Dispose();

 private:
  void Kill(IPlayerController& player);

  // Seconds between two collected pieces that still count as one run of chimes.
  static constexpr float kCashRunGap = 0.35f;

  Injection::Injector* _injector = nullptr;
  Injection::Context* _context = nullptr;
  Platform::Ref<GameView> _gameView;
  std::shared_ptr<Game::Player::PlayerController> _player;
  // The same controller, as the manager drives it.
  IPlayerController* _playerUnit = nullptr;
  std::vector<std::shared_ptr<IEnemyController>> _enemies;
  std::vector<std::shared_ptr<Cash::CashController>> _cashes;
  // The same pieces in the same order, as the manager drives them.
  std::vector<ICashController*> _cashUnits;
  std::vector<std::shared_ptr<Bullet::BulletController>> _bullets;
  // The same bullets in the same order, as the manager drives them.
  std::vector<IBulletController*> _bulletUnits;
  std::unique_ptr<IUnitFactory> _units;
  int _cashRun = 0;
  float _lastCashTime = -1;
};

}  // namespace Game
