/*
 * Flies a bullet's view in a straight, level line at constant speed. Fly fixes the end points and
 * duration, then subscribes to the timer; each tick works out the position from the time elapsed,
 * and arrival hands the controller to the game manager's Kill.
 */
#include "enemy/bullet/BulletController.h"

#include "core/utilities/MathUtil.h"
#include "enemy/bullet/BulletView.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "units/GameManager.h"

namespace Game::Bullet {

BulletController::BulletController(BulletView& view) : _view(view) {}

void BulletController::Fly(const Platform::Vector3& startPosition, const Platform::Vector2& endPosition) {
  _startPosition = startPosition;
  // The flat end point's y is world z; height stays that of the start.
  _endPosition = {endPosition.x, startPosition.y, endPosition.y};
  _startTime = Platform::Time::time();
  const float speed = _gameConfig->GetValue(Config::GameParam::BulletSpeed, 5);
  // At speed 5, a distance of 10 takes 2 seconds.
  _flyTime = Platform::Vector3::Distance(_startPosition, _endPosition) / speed;
  _view->transform().SetPosition(_startPosition);
  _view->SetRotation(Utilities::MathUtil::GetAngle(_startPosition, _endPosition));
  _timer->TICK += Core::Handler::Of<&BulletController::TimerOnTICK>(this);
}

void BulletController::Dispose() {
  if (_timer) _timer->TICK -= Core::Handler::Of<&BulletController::TimerOnTICK>(this);
}

void BulletController::TimerOnTICK() {
  const float elapsed = Platform::Time::time() - _startTime;
  float t;
  if (_flyTime > 0) {
    t = elapsed / _flyTime;
  } else {
    // A flight of no length ends at the first tick after the clock has moved on.
    if (elapsed <= 0) return;
    t = 1;
  }
  // A late tick, say t = 1.2, still lands exactly on the end point.
  _view->transform().SetPosition(Platform::Vector3::Lerp(_startPosition, _endPosition, Platform::Mathf::Clamp01(t)));
  if (t >= 1) _gameManager->Kill(*this);
}

}  // namespace Game::Bullet
