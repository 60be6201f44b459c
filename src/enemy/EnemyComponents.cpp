/*
 * Registers the enemy component types, each under its class name without the namespace. Types from
 * Game, Enemy and Bullet share one set of plain names, so a new type needs a short name that none
 * of the others uses.
 */
#include "enemy/EnemyComponents.h"

#include "core/RegisterComponent.h"
#include "enemy/EnemyView.h"
#include "enemy/Footstep.h"
#include "enemy/FootstepsController.h"
#include "enemy/RadarView.h"
#include "enemy/RagdollRig.h"
#include "enemy/bullet/BulletFromTo.h"
#include "enemy/bullet/BulletView.h"
#include "units/EnemyVisualizer.h"
#include "units/GameManager.h"

namespace Game {

void RegisterEnemyComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<RadarView>(registry, "RadarView");
  Core::RegisterComponent<Enemy::EnemyView>(registry, "EnemyView");
  // EnemyView::SpawnRagdoll looks for this component on the ragdoll's copy to find the body it
  // pushes.
  Core::RegisterComponent<Enemy::RagdollRig>(registry, "RagdollRig");
  Core::RegisterComponent<Bullet::BulletFromTo>(registry, "BulletFromTo");
  Core::RegisterComponent<Bullet::BulletView>(registry, "BulletView");
  Core::RegisterComponent<EnemyVisualizer>(registry, "EnemyVisualizer");
  Core::RegisterComponent<Enemy::FootstepsController>(registry, "FootstepsController");
  Core::RegisterComponent<Enemy::Footstep>(registry, "Footstep");
}

}  // namespace Game
