/*
 * Compares the engine's clock with the start time on each timer tick, then plays the landing sound
 * and calls Idle.
 */
#include "cash/states/CashScatterState.h"

#include "cash/CashController.h"
#include "core/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/time/Time.h"

namespace Game::Cash::States {

void CashScatterState::Initialize() {
  _startTime = Platform::Time::time();
  _timer->TICK += Core::Handler::Of<&CashScatterState::TimerOnTICK>(this);
}

void CashScatterState::Dispose() {
  if (_timer) _timer->TICK -= Core::Handler::Of<&CashScatterState::TimerOnTICK>(this);
}

void CashScatterState::TimerOnTICK() {
  const float duration = _gameConfig->GetValue(Config::GameParam::ScatterCashFlyTime, 1);
  // 0.4 s of 1 s gives 0.4 and waits; a zero duration ends at once.
  if ((Platform::Time::time() - _startTime) / duration < 1) return;
  Platform::Audio::Play(Core::Sounds::kCashLand, 0.6f);
  _cashController->Idle();
}

}  // namespace Game::Cash::States
