/*
 * Brings a cash piece to the player and hands it to the game manager. Entering the state draws the
 * duration, records the start and subscribes to the timer; each tick then places the piece between
 * that start and the player's current position. Dispose must run to unsubscribe, since the handler
 * holds this state's address.
 */
#include "cash/states/CashFlyToPlayerState.h"

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "core/utilities/Easing.h"
#include "core/utilities/MathUtil.h"
#include "platform/base/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"

namespace Game::Cash::States {

void CashFlyToPlayerState::Initialize() {
  _duration = Utilities::MathUtil::Random(0.0f, _gameConfig->GetValue(Config::GameParam::ScatterCashCollectTime, 0.5f));
  _startPosition2 = _cashController->View().transform().position();
  _startTime = Platform::Time::time();
  _timer->TICK += Core::Handler::Of<&CashFlyToPlayerState::TimerOnTICK>(this);
}

void CashFlyToPlayerState::Dispose() {
  if (_timer) _timer->TICK -= Core::Handler::Of<&CashFlyToPlayerState::TimerOnTICK>(this);
}

void CashFlyToPlayerState::TimerOnTICK() {
  timer -= Platform::Time::deltaTime();
  float progress = 0;
  if (timer > 0) {
    // Moves the start along during the hold, so elapsed time counts from the last held tick.
    _startTime = Platform::Time::time();
  } else {
    // A drawn duration of 0 arrives at once rather than dividing by it.
    const float elapsed = Platform::Time::time() - _startTime;
    // With a duration of 0.4, an elapsed 0.1 gives 0.25.
    const float k = _duration > 0 ? Platform::Mathf::Clamp01(elapsed / _duration) : 1.0f;
    progress = Utils::Easing::Sinusoidal::Out(k);
  }
  Player::PlayerController* player = _gameManager->Player();
  QC_ASSERT(player != nullptr, "CashFlyToPlayerState: no player in the game manager; cash lives only while a level is played");
  const Platform::Vector3 target = player->Position3D();
  // Blends from the fixed start, not the current place, so full progress lands exactly on the
  // player.
  _cashController->View().transform().SetPosition(_startPosition2 +
                                                  (target - _startPosition2) * Platform::Mathf::Clamp01(progress));
  if (progress >= 1) _gameManager->CollectCash(*_cashController);
}

}  // namespace Game::Cash::States
