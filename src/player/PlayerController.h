#pragma once

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "player/PlayerView.h"
#include "player/states/PlayerState.h"
#include "units/IPlayerController.h"
#include "units/config/GameConfig.h"

namespace Game {
class IEnemyController;
}

namespace Game::Player {

// The level's player as the rules see him: where he is, how far he strikes, how fast he turns,
// whether he is dead, and his state machine (live, attack). Made by the game manager for one level.
class PlayerController : public IPlayerController {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&PlayerController::_config);
  }

  // Builds the player's child context (the controller and its injector over the root context),
  // takes the level's player view and puts it where the level designer placed it.
  explicit PlayerController(Injection::Context& context);
  ~PlayerController();
  PlayerController(const PlayerController&) = delete;
  PlayerController& operator=(const PlayerController&) = delete;

  PlayerView& View() const override { return *_view; }
  Platform::Vector2 Position() const override;
  Platform::Vector3 Position3D() const override;
  // PlayerAttackRadius, 3 by default.
  float Radius() const override;
  // The plant disguise of the level's PlayerVisualizer.
  bool IsDisguised() const override;
  // UnitRotateSpeed in degrees per tick, 300 by default.
  float RotationSpeed() const;
  bool IsDied() const;
  // A strike (the opening one included) is under way.
  bool IsStriking() const;

  void Live() override;
  // The game scene's PlayerDamage flash, when it has one.
  void ShowHit() override;
  // A strike; `enemy` is null for the opening strike, which has no victim, no haptics, no shake and
  // no kill zoom.
  void Attack(std::shared_ptr<IEnemyController> enemy);
  // At the lift: idle, no marker, no state, so the stick moves him no more.
  void StayInIdle();
  void Kill() override;
  void Dispose() override;

  Core::StateManager<States::PlayerState>& stateManager() const { return *_playerStateManager; }

 private:
  Config::GameConfig* _config = nullptr;
  std::shared_ptr<Injection::Context> _childContext;
  std::shared_ptr<Injection::Injector> _childInjector;
  Platform::Ref<PlayerView> _view;
  std::shared_ptr<Core::StateManager<States::PlayerState>> _playerStateManager;
};

}  // namespace Game::Player
