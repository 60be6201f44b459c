/*
 * Runs one level's player by keeping the view in the scene and the state machine in step. Live,
 * Attack and StayInIdle set the view's animation first and then switch or dispose the state, while
 * position and death are read back from the view. A strike on a victim also leaves a target
 * behind, which the view's own delayed contact picks up later. Dispose is what ends the states;
 * the destructor's body only detaches the view.
 */
#include "player/PlayerController.h"

#include "core/Sounds.h"
#include "effects/CameraFollower.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Assert.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "player/PlayerAnimBackCommand.h"
#include "player/PlayerDamage.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "player/states/PlayerAttackState.h"
#include "player/states/PlayerLiveState.h"
#include "units/IEnemyController.h"
#include "units/LevelView.h"

namespace Game::Player {

namespace {
// The level's player view: the first one of the loaded scenes, as the level layout records it.
PlayerView& LevelPlayer(Injection::Context& context) {
  // Asked first so that a missing level fails at the lookup, naming LevelView.
  context.Get<LevelView>();
  PlayerView* view = Platform::FindFirst<PlayerView>();
  QC_ASSERT(view != nullptr, "PlayerController: the level scene has no PlayerView; a level needs a player");
  return *view;
}
}  // namespace

PlayerController::PlayerController(Injection::Context& context)
    : _childContext(std::make_shared<Injection::Context>(&context)),
      _childInjector(std::make_shared<Injection::Injector>(*_childContext)) {
  _childContext->Install(*this, _childInjector);
  _view = Platform::Ref<PlayerView>(LevelPlayer(context));
  _playerStateManager = std::make_shared<Core::StateManager<States::PlayerState>>();
  // Injected through the child injector, whose context has this controller installed by now, so
  // the Install above has to come first.
  _childInjector->Inject(_playerStateManager);
  PlayerView& view = *_view;
  view.SetPosition(view.StartPosition());
  view.SetRotation(view.StartRotation());
  view.playerController = this;
}

PlayerController::~PlayerController() {
  // The view may be gone already, or may have been taken over by a newer controller; clearing the
  // pointer without the comparison would cut that one off.
  if (_view && _view->playerController == this) _view->playerController = nullptr;
}

Platform::Vector2 PlayerController::Position() const { return _view->Position(); }

Platform::Vector3 PlayerController::Position3D() const { return _view->transform().position(); }

// _config is null until injection fills it and is not checked here or in RotationSpeed, so neither
// may be called earlier.
float PlayerController::Radius() const { return _config->GetValue(Config::GameParam::PlayerAttackRadius, 3); }

float PlayerController::RotationSpeed() const { return _config->GetValue(Config::GameParam::UnitRotateSpeed, 300); }

bool PlayerController::IsDisguised() const {
  QC_ASSERT(PlayerVisualizer::instance && PlayerVisualizer::instance->playerView,
            "GameManager::IsPlayerCanAttackEnemy: the level's player has no PlayerVisualizer beside its PlayerView");
  return PlayerVisualizer::instance->playerView->isPlant();
}

void PlayerController::ShowHit() {
  if (PlayerDamage::instance) PlayerDamage::instance->GetHit();
}

bool PlayerController::IsDied() const { return _view->IsDied(); }

bool PlayerController::IsStriking() const {
  // With no current state the cast yields null, so the answer is false.
  return dynamic_cast<States::PlayerAttackState*>(_playerStateManager->Current()) != nullptr;
}

void PlayerController::Live() {
  _view->SetZoneRadius(Radius());
  _view->Idle();
  _playerStateManager->SwitchToState<States::PlayerLiveState>();
}

// The last line moves enemy into the new state, so every use of it has to stand above that. The
// target is set within this call, ahead of the contact that the view has scheduled for half a
// second later.
void PlayerController::Attack(std::shared_ptr<IEnemyController> enemy) {
  _view->Attack();
  if (enemy) {
    Platform::Audio::Play(Core::Sounds::kStrike);
    Platform::Haptics::LightImpact();
    QC_ASSERT(Camera::CameraFollower::instance, "PlayerController::Attack: no CameraFollower in the game scene");
    Camera::CameraFollower::instance->CameraShaker();
    enemy->StopAndDie();
    QC_ASSERT(PlayerAnimBackCommand::Current, "PlayerController::Attack: the player has no PlayerAnimBackCommand");
    PlayerAnimBackCommand::Current->SetTargetPos(enemy->View().transform().position());
  }
  _playerStateManager->SwitchToState(std::make_shared<States::PlayerAttackState>(std::move(enemy)));
}

void PlayerController::StayInIdle() {
  _view->SetZoneRadius(0);
  _view->Idle();
  _playerStateManager->Dispose();
}

// Touches the view alone: the current state is neither switched nor disposed here.
void PlayerController::Kill() { _view->Die(); }

void PlayerController::Dispose() {
  _playerStateManager->Dispose();
  // After the opening strike's switch the live state's tick handler runs beside the attack state;
  // a disposed player must not walk on (or reach a view his level has taken away).
  if (auto* live = _playerStateManager->Cached<States::PlayerLiveState>()) live->Dispose();
}

}  // namespace Game::Player
