#pragma once

#include "enemy/nodes/GoToNode.h"

namespace Game::Enemy {

// Walks the enemy over the navigation mesh to where it last saw the player ((0, 0, 0) before any
// sighting).
class GoToLastSeePlayerPositionNode : public GoToNode {
 public:
  void InjectWith(Injection::Injector& injector) override;

 private:
  Platform::Vector3 PickDestination() override;
};

}  // namespace Game::Enemy
