#pragma once

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "enemy/EnemyView.h"
#include "enemy/states/EnemyState.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "units/IEnemyController.h"
#include "units/config/GameConfig.h"

namespace Game::Enemy {

// An enemy as the rest of the game handles it: made by the game manager for one view when a level
// starts, with an injection scope of its own so that its states and behaviour nodes receive this
// very controller and injector.
class EnemyController : public IEnemyController {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&EnemyController::_config);
  }

  // Snaps the view to where the level designer left it and builds the enemy's scope over `context`.
  EnemyController(EnemyView& view, Injection::Context& context);
  ~EnemyController() override;
  EnemyController(const EnemyController&) = delete;
  EnemyController& operator=(const EnemyController&) = delete;

  EnemyView& View() const override { return *_view; }
  Platform::Vector2 Position() const;
  void SetPosition(const Platform::Vector2& value);
  // EnemySpeed (5) and UnitRotateSpeed (300 degrees per second), read afresh on every use.
  float Speed() const;
  float RotationSpeed() const;
  Platform::Vector2 LastSeePlayerPosition() const { return _lastSeePlayerPosition; }
  void SetLastSeePlayerPosition(const Platform::Vector2& value) { _lastSeePlayerPosition = value; }

  void Live() override;
  void StopAndDie() override;
  void Kill() override;
  // Ends the live state; the view and its object are left alone.
  void Dispose() override;
  bool IsRaycastPlayer(int playerLayerMask) const;

  Core::StateManager<States::EnemyState>& stateManager() const { return *_enemyStateManager; }
  Injection::Injector& injector() const { return *_injector; }

 private:
  Config::GameConfig* _config = nullptr;
  Platform::Ref<EnemyView> _view;
  std::shared_ptr<Injection::Context> _context;
  std::shared_ptr<Injection::Injector> _injector;
  std::shared_ptr<Core::StateManager<States::EnemyState>> _enemyStateManager;
  Platform::Vector2 _lastSeePlayerPosition;
};

}  // namespace Game::Enemy
