#include "ui/BonusCore.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

void BonusCore::GenerateBonusList(int onLevel) { bonusWasOnLevels.push_back(onLevel); }

void BonusCore::ClearBonusList() {
  if (!chooseFilled) return;
  for (Platform::Transform* child : chooseFilled->children()) Platform::Destroy(child->sceneObject());
}

void BonusCore::HealthToNormal() {
  if (player) player->Health = player->MaxHealth;
}
