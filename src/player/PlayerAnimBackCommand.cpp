/*
 * Holds one pending target between the strike that aims it and the delayed contact that spends it;
 * a newer aim overwrites an unspent one.
 */
#include "player/PlayerAnimBackCommand.h"

#include <utility>

#include "effects/EffectsController.h"
#include "platform/base/Assert.h"
#include "platform/time/Time.h"

namespace Game::Player {

void PlayerAnimBackCommand::SetTargetPos(const Platform::Vector3& position) {
  _targetPos = position;
  _hasTarget = true;
}

void PlayerAnimBackCommand::SlashContact() {
  // Each contact uses up the target it was aimed at.
  if (!std::exchange(_hasTarget, false)) return;
  const float now = Platform::Time::time();
  // The target is already spent here, so a refused contact is dropped, not postponed: after an
  // effect at 10.0, one at 12.0 shows nothing.
  if (now - _lastTimeUsed <= 2) return;
  QC_ASSERT(EffectsController::instance, "PlayerAnimBackCommand: no EffectsController in the game scene");
  EffectsController::instance->CreateParticle(_targetPos, "enemy");
  _lastTimeUsed = now;
}

}  // namespace Game::Player
