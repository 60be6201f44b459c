/*
 * Checks the piece's body on every timer tick and asks the controller to fly it to the player once
 * it is slow or near enough. Initialize needs the injected controller and timer, and finds the
 * body before subscribing because the handler dereferences it. Dispose withdraws the handler,
 * which holds this state by raw pointer.
 */
#include "cash/states/CashIdleState.h"

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "platform/base/Assert.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"

namespace Game::Cash::States {

namespace {
// Squared speeds: below the first the piece is at rest, above the second it is still flying off.
constexpr float kRestSqrSpeed = 0.1f;
constexpr float kMovingSqrSpeed = 3;
}  // namespace

void CashIdleState::Initialize() {
  _rigidbody = Platform::Ref<Platform::RigidBody>(_cashController->View().GetComponent<Platform::RigidBody>());
  QC_ASSERT(_rigidbody, "CashIdleState: the cash piece has no RigidBody beside its CashView; the cash pool's template needs one");
  _timer->TICK += Core::Handler::Of<&CashIdleState::TimerOnPOST_TICK>(this);
}

void CashIdleState::Dispose() {
  if (_timer) _timer->TICK -= Core::Handler::Of<&CashIdleState::TimerOnPOST_TICK>(this);
}

void CashIdleState::TimerOnPOST_TICK() {
  const float sqrSpeed = _rigidbody->velocity().SqrMagnitude();
  // A speed of 1.8 squares to 3.24 and waits; 0.3 squares to 0.09 and passes line-of-distance
  // checks, flying from anywhere.
  if (sqrSpeed > kMovingSqrSpeed) return;
  Player::PlayerController* player = _gameManager->Player();
  QC_ASSERT(player != nullptr, "CashIdleState: no player in the game manager; cash lives only while a level is played");
  const float distance = Platform::Vector2::Distance(_cashController->View().Position(), player->Position());
  const float radius = _gameConfig->GetValue(Config::GameParam::CashCollectRadius, 5);
  if (sqrSpeed < kRestSqrSpeed || distance <= radius) _cashController->FlyToPlayer();
}

}  // namespace Game::Cash::States
