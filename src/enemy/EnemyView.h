#pragma once

#include <string>
#include <vector>

#include "core/events/Action.h"
#include "core/injection/Inject.h"
#include "effects/KillMe.h"
#include "enemy/RadarView.h"
#include "enemy/bullet/BulletFromTo.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/RecordTraits.h"
#include "units/AnimationUnitView.h"
#include "units/EnemyVisualizer.h"

namespace Game {
class GameManager;
}

namespace Game::Enemy {

class Node;

// One guard of the level. While alive it runs its own logic every frame: patrol the waypoints at
// half speed, or, while it sees the player, stand, turn to him and shoot at its interval (each shot
// hurts at once), or, after losing him, run to where he was last seen, linger and go back to
// patrol. The live state tells it each frame whether the cone sees the player.
class EnemyView : public AnimationUnitView {
 public:
  // Patrol settings and the smoothing of the animation's "speed" value.
  struct Navigation {
    float speed = 3;  // shown in files, not read
    std::vector<Platform::Ref<Platform::Transform>> navPoints;
    float pauseBetweenNavPoints = 1;
    int currentNavPoint = 0;
    float animMultiplyer = 1;
    float requiredAnimParam = 0;
    float currentAnimParam = 0;

    template <class V>
    static void Members(V& v) {
      v("speed", &Navigation::speed)("navPoints", &Navigation::navPoints)(
          "pauseBetweenNavPoints", &Navigation::pauseBetweenNavPoints)("currentNavPoint", &Navigation::currentNavPoint)(
          "animMultiplyer", &Navigation::animMultiplyer);
    }
  };

  // Filled by the enemy's controller when it is made: the shots' damage goes to the game manager.
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&EnemyView::_gameManager);
  }

  static void Fields(Platform::FieldList<EnemyView>& f) {
    AnimationUnitViewFields(f);
    f("_radar", &EnemyView::_radar)("_bulletSpawn", &EnemyView::_bulletSpawn)("ragdoll", &EnemyView::ragdoll)(
        "attackSpeed", &EnemyView::attackSpeed)("nav", &EnemyView::nav)(
        "shootParticleTemplate", &EnemyView::shootParticleTemplate)("bulletTemplate", &EnemyView::bulletTemplate);
    f("alertDelay", &EnemyView::alertDelay)("alertMark", &EnemyView::alertMark);
  }

  // What a level file left out that a guard cannot do without, or empty; such a guard is refused
  // at load instead of failing the first time it looks, patrols or shoots.
  std::string ContentFault() const;

  // Raised by a behaviour node entering its state, while that node's own entry is still running.
  Core::Action<Node*> NodeEntered;

  Platform::Vector3 BulletSpawnPosition() const;

  // Plays idle and shows the cone.
  void Idle() override;
  // The death steps; run twice in a normal kill, counted once.
  void Die() override;
  // The killing blow: stop where it stands and die.
  void StopAndDie();

  void FireNodeEnter(Node* node);
  // Called by the live state and by the routines; nothing answers them.
  void AttackTrigger() {}
  void RestartNodes() {}

  // (Re)takes the player's scene point.
  void SetPlayer();
  // The cone's verdict of this frame; a disguised player is not noticed, only kept in sight.
  void SetSeePlayer(bool value);
  bool IsRaycastPlayer(int playerLayerMask);
  // Leaves the ragdoll pushed away from the player and removes the enemy's own object.
  void CreateRagdollAndDestroy();

  RadarView* radar() const { return _radar.Get(); }
  Platform::NavAgent* agent() const { return _agent.Get(); }
  bool alive() const { return _alive; }
  bool seePlayer() const { return _seePlayer; }
  bool playerEscape() const { return _playerEscape; }
  // The player's world position at the last counted sighting.
  Platform::Vector3 lastPlayerPosition() const { return _lastPlayerPosition; }

  Platform::Ref<Platform::SceneObject> ragdoll;
  float attackSpeed = 0.1f;
  // Seconds from a sighting to the first shot: the player's moment to see the alert and run.
  float alertDelay = 0;
  // Shown over the guard, pulsing and turned to the camera, while he sees the player.
  Platform::Ref<Platform::SceneObject> alertMark;
  Navigation nav;
  Platform::Ref<Misc::KillMe> shootParticleTemplate;
  Platform::Ref<Bullet::BulletFromTo> bulletTemplate;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void PeacefulLogic();
  void AgressiveLogic();
  void AttackLogic();
  void SetAnimatorFloatParam();
  void ShowAlertMark();
  // Leaves the ragdoll in his place, pushed away from the player; once only.
  void SpawnRagdoll();

  GameManager* _gameManager = nullptr;
  Platform::Ref<RadarView> _radar;
  Platform::Ref<Platform::Transform> _bulletSpawn;
  Platform::Ref<EnemyVisualizer> _visualizer;
  bool _alive = true;
  Platform::Ref<Platform::Transform> _player;
  float _navSpeed = 0;
  bool _seePlayer = false;
  bool _playerEscape = false;
  Platform::Ref<Platform::NavAgent> _agent;
  float _attackTimer = 0;
  float _waitToNormalTimer = 1;
  float _timer = 0;
  Platform::Vector3 _lastPlayerPosition;
  bool _alreadyDead = false;
  bool _ragdollSpawned = false;
};

}  // namespace Game::Enemy

namespace Platform {
template <>
struct FieldTraits<Game::Enemy::EnemyView::Navigation> : Game::UI::RecordTraits<Game::Enemy::EnemyView::Navigation> {};
}  // namespace Platform
