/*
 * Gives one guard an injection scope of his own and passes the game's orders to his view and state
 * manager. The constructor installs the controller and its injector before it injects the view and
 * the state manager, since both draw on that scope. Live enters the live state; Kill and Dispose
 * end it.
 */
#include "enemy/EnemyController.h"

#include "enemy/RadarView.h"
#include "enemy/states/EnemyLiveState.h"

namespace Game::Enemy {

EnemyController::EnemyController(EnemyView& view, Injection::Context& context) : _view(view) {
  view.SetPosition(view.StartPosition());
  view.SetRotation(view.StartRotation());
  _context = std::make_shared<Injection::Context>(&context);
  _injector = std::make_shared<Injection::Injector>(*_context);
  // Everything injected through this scope (the states, the behaviour nodes) gets this very enemy.
  _context->Install(*this);
  _context->Install(_injector);
  _injector->Inject(view);
  _enemyStateManager = std::make_shared<Core::StateManager<States::EnemyState>>();
  _injector->Inject(_enemyStateManager);
}

EnemyController::~EnemyController() = default;

Platform::Vector2 EnemyController::Position() const { return _view->Position(); }

void EnemyController::SetPosition(const Platform::Vector2& value) { _view->SetPosition(value); }

float EnemyController::Speed() const { return _config->GetValue(Config::GameParam::EnemySpeed, 5); }

float EnemyController::RotationSpeed() const { return _config->GetValue(Config::GameParam::UnitRotateSpeed, 300); }

void EnemyController::Live() {
  _view->Idle();
  _enemyStateManager->SwitchToState<States::EnemyLiveState>();
}

void EnemyController::StopAndDie() { _view->StopAndDie(); }

// The state is disposed before the view destroys its object, so it does not outlive the guard.
// After StopAndDie the second Die does not count the kill again.
void EnemyController::Kill() {
  _view->Die();
  _enemyStateManager->Dispose();
  _view->CreateRagdollAndDestroy();
}

void EnemyController::Dispose() { _enemyStateManager->Dispose(); }

bool EnemyController::IsRaycastPlayer(int playerLayerMask) const {
  return _view->radar()->IsRaycastPlayer(playerLayerMask);
}

}  // namespace Game::Enemy
