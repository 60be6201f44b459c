#include "player/states/PlayerLiveState.h"

#include <cmath>

#include "core/Sounds.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"

namespace Game::Player::States {

namespace {

// Floor covered between two footstep sounds: a running stride.
constexpr float kStride = 1.4f;

bool InGameMenuShown() {
  const auto& hud = UI::GameHud::instance;
  return hud && hud->gameMenu && hud->gameMenu->activeInHierarchy();
}

// The speed bonus of the bonus choice, a percentage. The field comes with the bonus cards; a
// BonusCore without it grants no bonus.
template <class Bonus>
float SpeedBonusPercent(const Bonus& bonus) {
  if constexpr (requires { bonus.speedBonusPercent; })
    return static_cast<float>(bonus.speedBonusPercent);
  else
    return 0;
}

float SpeedBonusPercent() { return BonusCore::instance ? SpeedBonusPercent(*BonusCore::instance) : 0; }

}  // namespace

void PlayerLiveState::Initialize() {
  _initialSpeed = _config->GetValue(Config::GameParam::Speed, 1);
  _joystick = _view->GameHud->Joystick.As<Joystick>();
  _transform = Platform::Ref<Platform::Transform>(_playerController->View().transform());
  if (!_init) {
    _playerController->Attack(nullptr);
    _init = true;
  }
  _timer->TICK += Core::Handler::Of<&PlayerLiveState::TimerOnTICK>(this);
}

void PlayerLiveState::Dispose() {
  if (_timer) _timer->TICK -= Core::Handler::Of<&PlayerLiveState::TimerOnTICK>(this);
}

void PlayerLiveState::TimerOnTICK() {
  PlayerView& view = _playerController->View();
  if (!_joystick->IsTouched || !InGameMenuShown()) {
    view.Idle();
    return;
  }
  view.Walk();

  Platform::Transform& transform = *_transform;
  const float h = _joystick->Horizontal;
  const float v = _joystick->Vertical;
  const Platform::Vector3 direction = transform.forward() * v + transform.right() * h;
  const float sqrLength = direction.SqrMagnitude();
  const float length = std::sqrt(sqrLength);

  const float target = std::atan2(h, v) * 57.29578f;
  const float heading = transform.localEulerAngles().y;
  const float delta = Platform::Mathf::DeltaAngle(heading, target);
  const float turnPenalty = Platform::Mathf::Clamp01(std::fabs(delta) / 90.0f);

  const float deltaTime = Platform::Time::deltaTime();
  const float angleLerpFactor = _config->GetValue(Config::GameParam::AngleLerpFactor, 10);
  const float t = Platform::Mathf::Clamp01(angleLerpFactor * deltaTime * sqrLength);
  transform.SetLocalEulerAngles({0, heading + delta * t, 0});

  const float speed = _config->GetValue(Config::GameParam::Speed, 1);
  // The bonus is a share of the speed the level started with, added to the configured speed. (A
  // factor of initialSpeed / 100 * bonus + 1 on the speed would count the speed twice: at a speed
  // of 5.5 a 20 % card would more than double it and carry him through walls.)
  const float s = (1 - turnPenalty) * length * (speed + _initialSpeed / 100 * SpeedBonusPercent());
  transform.SetPosition(transform.position() + transform.forward().Normalized() * (s * deltaTime));
  _stepDistance += s * deltaTime;
  if (_stepDistance >= kStride) {
    _stepDistance -= kStride;
    Platform::Audio::Play(Core::Sounds::kFootstep, 0.5f);
  }

  CheckAttack();
}

void PlayerLiveState::CheckAttack() {
  std::shared_ptr<IEnemyController> enemy = _gameManager->FindNearestEnemy(false);
  std::shared_ptr<IEnemyController> nearEnemy = _gameManager->FindNearestEnemy(true);
  Platform::Animator* animator = _transform->sceneObject().GetComponentInChildren<Platform::Animator>();
  if (nearEnemy)
    animator->SetBool("prepare", true);
  else if (animator->GetBool("prepare"))
    animator->SetBool("prepare", false);
  if (!enemy) return;
  animator->SetBool("prepare", false);
  enemy->Dispose();
  if (PlayerVisualizer::instance) PlayerVisualizer::instance->Slash();
  _playerController->Attack(std::move(enemy));
}

}  // namespace Game::Player::States
