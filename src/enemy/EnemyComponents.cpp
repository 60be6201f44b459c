#include "enemy/EnemyComponents.h"

#include "core/RegisterComponent.h"
#include "enemy/EnemyVisualizer.h"
#include "enemy/RadarView.h"

namespace Game {

void RegisterEnemyComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<RadarView>(registry, "RadarView");
  Core::RegisterComponent<EnemyVisualizer>(registry, "EnemyVisualizer");
}

}  // namespace Game
