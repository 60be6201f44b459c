#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace Game::Player {

// Places the blood effect on the struck enemy when the blade lands, at most once per 2 seconds.
class PlayerAnimBackCommand : public Platform::Behaviour {
 public:
  // The most recently created one: the current level's player.
  static inline Platform::Ref<PlayerAnimBackCommand> Current;

  // Where the next blade lands: a struck enemy's scene position.
  void SetTargetPos(const Platform::Vector3& position);
  const Platform::Vector3& targetPos() const { return _targetPos; }
  float lastTimeUsed() const { return _lastTimeUsed; }

  // Blood at the victim one unit up. A strike without a victim (the opening strike) leaves no
  // target, so its contact shows nothing instead of splashing wherever the last victim stood.
  void SlashContact();

 protected:
  void OnCreate() override { Current = Platform::Ref<PlayerAnimBackCommand>(this); }

 private:
  Platform::Vector3 _targetPos;
  bool _hasTarget = false;
  float _lastTimeUsed = 0;
};

}  // namespace Game::Player
