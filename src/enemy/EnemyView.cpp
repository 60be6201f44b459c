/*
 * Runs one guard: he patrols his waypoints, stands and shoots at a player he sees, searches the
 * place where he last saw him, and falls as a ragdoll. SetSeePlayer turns sightings into
 * _seePlayer and _playerEscape, which it never leaves set together. Each frame OnFrame picks the
 * peaceful or the aggressive logic from them; that logic steers the agent and sets
 * nav.requiredAnimParam, which SetAnimatorFloatParam then eases the animator toward. OnStart has
 * to run before the first frame, as it finds the agent and records its full speed.
 */
#include "enemy/EnemyView.h"

#include <algorithm>
#include <cmath>

#include "core/Sounds.h"
#include "enemy/RagdollRig.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "services/GameplayAnalytics.h"
#include "ui/GameHud.h"
#include "ui/HealthBarPlayer.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

namespace Game::Enemy {

namespace {

constexpr float kWaypointReach = 0.3f;
constexpr float kSearchReach = 1;
// Share of the remaining turn taken per second: at 60 frames a second each frame covers 5/60,
// about 8 percent, so the turn slows as he comes to face the player.
constexpr float kTurnRate = 5;
constexpr float kRagdollPush = 600;
constexpr float kAlertPulseHertz = 3;
const Platform::Color kSeeingCone{1, 0, 0, 1};
const Platform::Color kCalmCone{1, 1, 1, 1};

// The level's health as the HUD holds it; no model (no level handed over yet) reads as dead.
int PlayerHealth() {
  const auto& hud = UI::GameHud::instance;
  return hud && hud->player ? hud->player->Health : 0;
}

// Any missing link in the chain counts as no disguise.
bool PlayerIsPlant() {
  const auto& visualizer = Player::PlayerVisualizer::instance;
  return visualizer && visualizer->playerView && visualizer->playerView->isPlant();
}

}  // namespace

// Returns the first fault found, or an empty string when the guard is set up properly.
std::string EnemyView::ContentFault() const {
  if (!GetComponent<Platform::NavAgent>()) return "the guard's object has no NavAgent to walk with";
  if (!_animator) return "_animator is not set: the guard's model needs its Animator";
  if (!_radar) return "_radar is not set: the guard sees through the RadarView of its cone";
  if (!_bulletSpawn) return "_bulletSpawn is not set: shots start at the guard's muzzle";
  // Written as a negated comparison so that NaN is refused too, which a plain test for less than
  // zero would let through.
  if (!(attackSpeed >= 0)) return "attackSpeed is negative: it is the seconds between shots";
  if (!(alertDelay >= 0)) return "alertDelay is negative: it is the seconds from a sighting to the first shot";
  for (std::size_t i = 0; i < nav.navPoints.size(); ++i)
    if (!nav.navPoints[i]) return "nav.navPoints[" + std::to_string(i) + "] names no waypoint";
  // PeacefulLogic indexes the list with this number, so it must start inside it: with three
  // waypoints 0 to 2 pass and 3 is refused. An empty list needs no index, since such a guard does
  // not patrol.
  if (!nav.navPoints.empty() &&
      (nav.currentNavPoint < 0 || nav.currentNavPoint >= static_cast<int>(nav.navPoints.size())))
    return "nav.currentNavPoint " + std::to_string(nav.currentNavPoint) + " is not one of the " +
           std::to_string(nav.navPoints.size()) + " waypoints";
  return "";
}

Platform::Vector3 EnemyView::BulletSpawnPosition() const { return _bulletSpawn->position(); }

void EnemyView::OnStart() {
  _visualizer = Platform::Ref<EnemyVisualizer>(GetComponent<EnemyVisualizer>());
  _agent = Platform::Ref<Platform::NavAgent>(GetComponent<Platform::NavAgent>());
  QC_ASSERT(_agent, "EnemyView: the enemy's object needs a NavAgent beside its EnemyView");
  QC_ASSERT(_radar, "EnemyView: _radar must name the RadarView of the enemy's cone child");
  _timer = nav.pauseBetweenNavPoints;
  _agent->SetAngularSpeed(500);
  _agent->SetAcceleration(8);
  // Kept as the full speed because the agent's own value is overwritten later: patrol walks at
  // half of it, a search at all of it.
  _navSpeed = _agent->speed();
  SetPlayer();
  CustomAnalytics::GameplayAnalytics::Instance().totalEnemiesOnLevel += 1;
}

void EnemyView::OnFrame() {
  // Comes before the test for life so that a dead guard's mark is still switched off.
  ShowAlertMark();
  if (!_alive) return;
  if (_seePlayer || _playerEscape)
    AgressiveLogic();
  else
    PeacefulLogic();
  SetAnimatorFloatParam();
}

void EnemyView::PeacefulLogic() {
  if (nav.navPoints.empty()) return;
  const Platform::Vector3 waypoint = nav.navPoints[nav.currentNavPoint]->position();
  _agent->SetSpeed(_navSpeed * 0.5f);
  _agent->SetDestination(waypoint);
  // The pause runs down only within reach of the waypoint. When it is over the index moves on and
  // wraps round: with three waypoints, 2 is followed by 0.
  if (Platform::Vector3::Distance(transform().position(), waypoint) < kWaypointReach) {
    nav.requiredAnimParam = 0;
    _timer -= Platform::Time::deltaTime();
    if (_timer <= 0) {
      nav.currentNavPoint += 1;
      if (nav.currentNavPoint >= static_cast<int>(nav.navPoints.size())) nav.currentNavPoint = 0;
      _timer = nav.pauseBetweenNavPoints;
    }
  } else {
    nav.requiredAnimParam = 0.5f;
  }
}

void EnemyView::AgressiveLogic() {
  const float deltaTime = Platform::Time::deltaTime();
  // The search: he goes to the last known position at full speed, and once there waits out
  // _waitToNormalTimer before both flags are cleared. The timer is set back to one second for the
  // next search.
  if (_playerEscape) {
    if (_agent->isStopped()) _agent->SetIsStopped(false);
    if (Platform::Vector3::Distance(transform().position(), _lastPlayerPosition) > kSearchReach) {
      _agent->SetSpeed(_navSpeed);
      _agent->SetDestination(_lastPlayerPosition);
      nav.requiredAnimParam = 1;
    } else {
      nav.requiredAnimParam = 0;
      _waitToNormalTimer -= deltaTime;
      if (_waitToNormalTimer <= 0) {
        _seePlayer = false;
        _playerEscape = false;
        _waitToNormalTimer = 1;
      }
    }
    return;
  }

  // He shoots standing still, so the agent is halted here; the search branch releases it when the
  // player gets away.
  if (!_agent->isStopped()) _agent->SetIsStopped(true);
  nav.requiredAnimParam = 0;
  if (_player) {
    const Platform::Vector3 look = _player->position() - transform().position();
    // Standing on the player gives no direction to turn to.
    if (look.SqrMagnitude() > 1e-12f) {
      const Platform::Quaternion target = Platform::Quaternion::LookRotation(look, Platform::Vector3::Up());
      transform().SetRotation(Platform::Quaternion::Lerp(transform().rotation(), target, kTurnRate * deltaTime));
    }
  }
  if (PlayerHealth() >= 1) {
    AttackLogic();
  } else {
    // A dead player is forgotten: back to patrol.
    _seePlayer = false;
    _playerEscape = false;
  }
}

void EnemyView::AttackLogic() {
  // The timer runs only while he is attacking. With 0.010 seconds left, a frame of 0.016 brings it
  // to -0.006 and he fires; an attackSpeed of 0.1 then leaves 0.094 until the next shot.
  _attackTimer -= Platform::Time::deltaTime();
  if (_attackTimer > 0) return;
  if (shootParticleTemplate) {
    Platform::SceneObject& flash = Platform::Instantiate(shootParticleTemplate->sceneObject(), _bulletSpawn.Get());
    flash.transform().SetLocalPosition({0, 0, 0});
  }
  if (bulletTemplate) {
    Bullet::BulletFromTo& shot = Platform::Instantiate(*bulletTemplate);
    shot.transform().SetPosition(_bulletSpawn->position());
    // Without a player the shot ends where it starts.
    shot.endPos = _player ? _player->position() : _bulletSpawn->position();
  }
  // The hit is taken at once; the shot only shows it.
  QC_ASSERT(_gameManager != nullptr, "EnemyView: no game manager; the enemy's controller injects it when it is made");
  if (Player::PlayerController* player = _gameManager->Player()) _gameManager->Damage(*player);
  if (UI::HealthBarPlayer::instance) UI::HealthBarPlayer::instance->Health();
  if (_animator) _animator->SetTrigger("attack");
  Platform::Audio::Play(Core::Sounds::kShot, 0.8f);
  // What the frame ran past the shot counts toward the next one: restarting the interval from
  // full would stretch every interval to a whole number of frames (seven at 60 frames a second for
  // 0.1, by rounding), and only the debt of one frame is kept, so that shots never come in bursts.
  _attackTimer = std::max(_attackTimer + attackSpeed, 0.0f);
}

void EnemyView::ShowAlertMark() {
  if (!alertMark) return;
  const bool shown = _alive && _seePlayer;
  if (alertMark->activeSelf() != shown) alertMark->SetActive(shown);
  if (!shown) return;
  Platform::Transform& mark = alertMark->transform();
  if (const Platform::Camera* camera = Platform::Camera::main()) mark.SetRotation(camera->transform().rotation());
  // The scale swings between 0.8 and 1.2 three times a second, on unscaled time so that slow
  // motion does not slow the pulse.
  const float pulse = 1 + 0.2f * std::sin(2 * Platform::Mathf::kPi * kAlertPulseHertz * Platform::Time::unscaledTime());
  mark.SetLocalScale({pulse, pulse, pulse});
}

void EnemyView::SetAnimatorFloatParam() {
  const float step = Platform::Time::deltaTime() * nav.animMultiplyer;
  float& current = nav.currentAnimParam;
  const float required = nav.requiredAnimParam;
  if (current < required) {
    current += step;
    if (current + step > required) current = required;
  } else if (current > required) {
    current -= step;
    if (current - step < required) current = required;
  }
  if (current < 0) current = 0;
  if (_animator) _animator->SetFloat("speed", current);
}

// With no player in the scene the reference stays empty, which the code that uses _player tests
// for.
void EnemyView::SetPlayer() {
  const auto& visualizer = Player::PlayerVisualizer::instance;
  _player = visualizer ? Platform::Ref<Platform::Transform>(visualizer->transform()) : Platform::Ref<Platform::Transform>();
}

void EnemyView::SetSeePlayer(bool value) {
  bool counts = value && PlayerHealth() > 0;
  // The disguise keeps the player from being noticed, not from being watched.
  if (counts && PlayerIsPlant() && !_seePlayer) counts = false;
  if (counts) {
    if (!_seePlayer) {
      Platform::Audio::Play(Core::Sounds::kAlert);
      // A fresh sighting never shoots at once, whatever the interval left from an earlier one.
      _attackTimer = std::max(_attackTimer, alertDelay);
    }
    if (_visualizer) _visualizer->ISeePlayer();
    _seePlayer = true;
    _playerEscape = false;
    // Refreshed on every sighting and left alone afterwards, so a search heads for the last place
    // the player was seen.
    if (_player) _lastPlayerPosition = _player->position();
    _radar->SetColor(kSeeingCone);
  } else {
    // Only a guard who was seeing the player begins a search; further calls with false leave a
    // running search as it is.
    if (_seePlayer) _playerEscape = true;
    _seePlayer = false;
    _radar->SetColor(kCalmCone);
  }
}

bool EnemyView::IsRaycastPlayer(int playerLayerMask) { return _radar->IsRaycastPlayer(playerLayerMask); }

void EnemyView::Idle() {
  AnimationUnitView::Idle();
  // Die switches the cone's object off, so a guard set to idle needs it back on.
  if (_radar) _radar->sceneObject().SetActive(true);
}

void EnemyView::StopAndDie() {
  nav.requiredAnimParam = 0;
  _alive = false;
  // Has to come before Die, which disables the agent.
  if (_agent && _agent->enabled()) _agent->SetIsStopped(true);
  Die();
  // He falls as a ragdoll from the blow's first frame, cap and gun with him, instead of playing a
  // death pose first and popping upright into the ragdoll when the strike ends.
  SpawnRagdoll();
  // The model is hidden only if a ragdoll took its place; a guard without one stays visible in his
  // death pose.
  if (_ragdollSpawned && _animator) _animator->sceneObject().SetActive(false);
}

void EnemyView::SpawnRagdoll() {
  // StopAndDie and CreateRagdollAndDestroy both call this, and the flag keeps it to one ragdoll
  // per guard.
  if (!ragdoll || _ragdollSpawned) return;
  _ragdollSpawned = true;
  // The copy is placed under the level, not under the guard, so that it stays when his object is
  // destroyed.
  Platform::Transform* parent = LevelView::instance ? &LevelView::instance->transform() : nullptr;
  const Platform::Vector3 at = transform().position() + Platform::Vector3::Up() * 0.1f;
  Platform::SceneObject& copy = Platform::Instantiate(*ragdoll, at, transform().rotation(), parent);
  const auto& visualizer = Player::PlayerVisualizer::instance;
  // A unit vector from the player to the guard: with the player two units behind him on Z it is
  // (0, 0, 1), an impulse of 600 along Z. Without a player it is zero and the body just drops.
  const Platform::Vector3 away =
      visualizer ? (transform().position() - visualizer->transform().position()).Normalized() : Platform::Vector3();
  auto* rig = copy.GetComponent<RagdollRig>();
  if (rig && rig->centerRig) rig->centerRig->AddForce(away * kRagdollPush, Platform::ForceMode::Impulse);
}

// May run twice for one guard, from StopAndDie and again from the controller's Kill, so the kill
// is counted behind _alreadyDead. The components are looked up afresh, which makes it independent
// of what OnStart stored.
void EnemyView::Die() {
  AnimationUnitView::Die();
  if (auto* visualizer = GetComponent<EnemyVisualizer>()) {
    visualizer->alive = false;
    visualizer->MeshActions(true, false);
  }
  if (auto* collider = GetComponent<Platform::Collider>()) collider->SetEnabled(false);
  if (auto* agent = GetComponent<Platform::NavAgent>()) agent->SetEnabled(false);
  if (_radar) _radar->sceneObject().SetActive(false);
  if (!_alreadyDead) {
    _alreadyDead = true;
    CustomAnalytics::GameplayAnalytics::Instance().enemiesKilledOnLevel += 1;
  }
}

void EnemyView::FireNodeEnter(Node* node) { NodeEntered.Invoke(node); }

void EnemyView::CreateRagdollAndDestroy() {
  SpawnRagdoll();
  Platform::Destroy(sceneObject());
}

}  // namespace Game::Enemy
