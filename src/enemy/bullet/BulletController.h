#pragma once

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "enemy/bullet/BulletView.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "units/IBulletController.h"
#include "units/config/GameConfig.h"

namespace Game {
class GameManager;
}

namespace Game::Bullet {

// A pooled bullet flying from a muzzle to where its enemy last saw the player, level at the
// muzzle's height, at BulletSpeed units a second. It is only seen: the hit is decided by whoever
// fired it, after the same flight time. At its end the game manager gives the view back.
class BulletController : public IBulletController {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&BulletController::_timer)
        .Private(&BulletController::_gameConfig)
        .Private(&BulletController::_gameManager);
  }

  explicit BulletController(BulletView& view);
  BulletController(const BulletController&) = delete;
  BulletController& operator=(const BulletController&) = delete;

  BulletView& View() const override { return *_view; }

  // Launches from `startPosition` toward the floor point `endPosition` (world x and z).
  void Fly(const Platform::Vector3& startPosition, const Platform::Vector2& endPosition) override;
  // Stops the movement.
  void Dispose() override;

  void TimerOnTICK();

  float flyTime() const { return _flyTime; }

 private:
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _gameConfig = nullptr;
  GameManager* _gameManager = nullptr;
  Platform::Ref<BulletView> _view;
  Platform::Vector3 _startPosition;
  Platform::Vector3 _endPosition;
  float _startTime = 0;
  float _flyTime = 0;
};

}  // namespace Game::Bullet
