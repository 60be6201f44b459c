/*
 * Makes the level's units through the unit factory, starts each one once it is registered, and
 * takes them out again when they are killed, collected or the level ends. Each cash piece and each
 * bullet sits at the same index in two vectors, one owning the controller and one holding the
 * interface that drives it, so additions and removals must touch both. Removed controllers go
 * through Retire, since the call that removes one may come from its own handler. CreatePlayer has
 * to run before the strike checks, which read the player's unit.
 */
#include "units/GameManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/Sounds.h"
#include "effects/EffectsController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Assert.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "units/AnimationUnitView.h"
#include "units/GameModel.h"
#include "units/IBulletController.h"
#include "units/IPlayerController.h"
#include "units/ICashController.h"
#include "units/UnitView.h"

namespace Game {

namespace {
// Controllers leave the registry from inside their own handlers; they are released after the frame
// so that the handler can finish.
void Retire(std::shared_ptr<void> controller) {
  // Without a current engine there is no frame to wait for, so this reference is simply dropped
  // when the call ends.
  if (controller && Platform::Engine::HasCurrent()) Platform::ReleaseAfterFrame(std::move(controller));
}
}  // namespace

GameManager::GameManager() = default;

GameManager::GameManager(std::unique_ptr<IUnitFactory> units) : _units(std::move(units)) {}

GameManager::~GameManager() = default;

void GameManager::CreatePlayer() {
  QC_ASSERT(_units != nullptr, "GameManager::CreatePlayer: no unit factory; the game's start-up gives the manager one");
  IUnitFactory::MadePlayer player = _units->MakePlayer(*_context, *_injector);
  // Both pointers are set before Live, so anything Live sets off can already reach the player
  // through the manager.
  _player = std::move(player.controller);
  _playerUnit = player.unit;
  _playerUnit->Live();
}

void GameManager::CreateEnemy(Enemy::EnemyView& enemy) {
  QC_ASSERT(_units != nullptr, "GameManager::CreateEnemy: no unit factory; the game's start-up gives the manager one");
  std::shared_ptr<IEnemyController> made = _units->MakeEnemy(enemy, *_context, *_injector);
  _enemies.push_back(made);
  made->Live();
}

void GameManager::CreateCash(Platform::Vector2 position, float alpha) {
  QC_ASSERT(_units != nullptr, "GameManager::CreateCash: no unit factory; the game's start-up gives the manager one");
  IUnitFactory::MadeCash cash = _units->MakeCash(*_gameView->CashPool, position, *_context, *_injector);
  _cashes.push_back(std::move(cash.controller));
  _cashUnits.push_back(cash.unit);
  cash.unit->Scatter(alpha);
}

void GameManager::CreateBullet(Platform::Vector3 startPosition, Platform::Vector2 endPosition) {
  QC_ASSERT(_units != nullptr, "GameManager::CreateBullet: no unit factory; the game's start-up gives the manager one");
  IUnitFactory::MadeBullet bullet = _units->MakeBullet(*_gameView->BulletPool, *_injector);
  _bullets.push_back(std::move(bullet.controller));
  _bulletUnits.push_back(bullet.unit);
  bullet.unit->Fly(startPosition, endPosition);
}

void GameManager::Kill(IBulletController& bullet) {
  _gameView->BulletPool->Release(&bullet.View());
  bullet.Dispose();
  for (std::size_t i = 0; i < _bulletUnits.size(); ++i) {
    if (_bulletUnits[i] != &bullet) continue;
    // Ownership moves out before the erase, which keeps `bullet` valid for a caller still running
    // inside it.
    Retire(std::move(_bullets[i]));
    _bullets.erase(_bullets.begin() + static_cast<std::ptrdiff_t>(i));
    _bulletUnits.erase(_bulletUnits.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void GameManager::Kill(IEnemyController& enemy) {
  Platform::Audio::Play(Core::Sounds::kKill);
  // Listeners run before the removal, so EnemiesCount still includes this enemy: killing the last
  // one reports 1 here.
  UnitKilled.Invoke(&enemy.View());
  // Holds the controller past the erase, as `enemy` is still used below; it stays null, and Retire
  // ignores it, if the enemy is not registered.
  std::shared_ptr<IEnemyController> kept;
  for (auto at = _enemies.begin(); at != _enemies.end(); ++at) {
    if (at->get() == &enemy) {
      kept = std::move(*at);
      _enemies.erase(at);
      break;
    }
  }
  enemy.Kill();
  Retire(std::move(kept));
}

void GameManager::CollectCash(Cash::CashController& cashController) {
  // Pieces arriving one after another chime a step higher each, up to a fifth above.
  const float now = Platform::Time::unscaledTime();
  // A piece 0.2 s after the last raises the run from 0 to 1 and the pitch to 1.06; the cap of 8
  // gives 1.48. A gap of 0.35 s or more starts again at pitch 1.
  _cashRun = now - _lastCashTime < kCashRunGap ? std::min(_cashRun + 1, 8) : 0;
  _lastCashTime = now;
  Platform::Audio::Play(Core::Sounds::kCashCollect, 0.8f, 1 + 0.06f * static_cast<float>(_cashRun));
  CashCollected.Invoke();
  // Only a piece this manager made is its to give back: it drives it through the same entry.
  for (std::size_t i = 0; i < _cashes.size(); ++i) {
    if (_cashes[i].get() != &cashController) continue;
    ICashController& cash = *_cashUnits[i];
    _gameView->CashPool->Release(&cash.View());
    cash.Dispose();
    Retire(std::move(_cashes[i]));
    _cashes.erase(_cashes.begin() + static_cast<std::ptrdiff_t>(i));
    _cashUnits.erase(_cashUnits.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void GameManager::Damage(IPlayerController& player) {
  Platform::Audio::Play(Core::Sounds::kHit);
  Platform::Haptics::LightImpact();
  player.ShowHit();
  GameModel& model = _context->Get<GameModel>();
  QC_ASSERT(EffectsController::instance, "GameManager::Damage: no EffectsController in the game scene");
  EffectsController::instance->CreateParticle(player.View().sceneObject(), "player");
  model.Health -= 1;
  // Listeners are told of the new health before the death is handled: a hit at Health 1 announces
  // 0, then kills.
  model.SetChanged();
  if (model.Health <= 0) Kill(player);
}

void GameManager::Kill(IPlayerController& player) {
  UnitKilled.Invoke(&player.View());
  // The controller stays owned after this, and the manager's Dispose will call its Dispose once
  // more, so that must bear a second call.
  player.Kill();
  player.Dispose();
}

std::shared_ptr<IEnemyController> GameManager::FindNearestEnemy(bool twoDist) {
  for (const auto& enemy : _enemies)
    if (IsPlayerCanAttackEnemy(enemy.get(), twoDist)) return enemy;
  return nullptr;
}

bool GameManager::IsPlayerCanAttackEnemy(const IEnemyController* enemy, bool twoDist) {
  QC_ASSERT(_playerUnit != nullptr, "GameManager::IsPlayerCanAttackEnemy: no player; call CreatePlayer first");
  if (_playerUnit->IsDisguised()) return false;
  float radius = _playerUnit->Radius();
  // With a radius of 3, an enemy 5 away is refused normally but is within reach of the doubled 6.
  if (twoDist) radius *= 2;
  if (!enemy) return true;
  const UnitView& enemyView = enemy->View();
  // The cheap floor test first: a line is cast only for an enemy within range.
  // Written so that a position gone NaN is never within range.
  if (!(Platform::Vector2::Distance(_playerUnit->Position(), enemyView.Position()) <= radius)) return false;
  return Platform::Physics::LineCast(enemyView.transform().position(), _playerUnit->Position3D(), _gameView->PlayerLayer());
}

void GameManager::Dispose() {
  // Each list is emptied before its controllers are disposed, so a call back into the manager
  // cannot disturb the loop or find a unit twice.
  std::vector<std::shared_ptr<IEnemyController>> enemies = std::move(_enemies);
  _enemies.clear();
  for (const auto& enemy : enemies) enemy->Dispose();
  std::vector<std::shared_ptr<Cash::CashController>> cashes = std::move(_cashes);
  std::vector<ICashController*> cashUnits = std::move(_cashUnits);
  _cashes.clear();
  _cashUnits.clear();
  for (ICashController* cash : cashUnits) {
    _gameView->CashPool->Release(&cash->View());
    cash->Dispose();
  }
  std::vector<std::shared_ptr<Bullet::BulletController>> bullets = std::move(_bullets);
  std::vector<IBulletController*> bulletUnits = std::move(_bulletUnits);
  _bullets.clear();
  _bulletUnits.clear();
  for (IBulletController* bullet : bulletUnits) {
    _gameView->BulletPool->Release(&bullet->View());
    bullet->Dispose();
  }
  // The whole vector is handed over as one object, which keeps all its controllers alive until the
  // frame is over.
  if (!enemies.empty()) Retire(std::make_shared<decltype(enemies)>(std::move(enemies)));
  if (!cashes.empty()) Retire(std::make_shared<decltype(cashes)>(std::move(cashes)));
  if (!bullets.empty()) Retire(std::make_shared<decltype(bullets)>(std::move(bullets)));
  if (_playerUnit) _playerUnit->Dispose();
  Retire(std::move(_player));
  _player = nullptr;
  // A plain pointer into the controller just retired; left set, it would dangle and get past the
  // check in IsPlayerCanAttackEnemy.
  _playerUnit = nullptr;
}

}  // namespace Game
