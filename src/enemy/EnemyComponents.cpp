#include "enemy/EnemyComponents.h"

#include "core/RegisterComponent.h"
#include "enemy/EnemyVisualizer.h"
#include "enemy/Footstep.h"
#include "enemy/FootstepsController.h"
#include "enemy/RadarView.h"
#include "enemy/bullet/BulletView.h"

namespace Game {

void RegisterEnemyComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<RadarView>(registry, "RadarView");
  Core::RegisterComponent<Bullet::BulletView>(registry, "BulletView");
  Core::RegisterComponent<EnemyVisualizer>(registry, "EnemyVisualizer");
  Core::RegisterComponent<Enemy::FootstepsController>(registry, "FootstepsController");
  Core::RegisterComponent<Enemy::Footstep>(registry, "Footstep");
}

}  // namespace Game
