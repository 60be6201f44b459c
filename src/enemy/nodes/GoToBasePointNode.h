#pragma once

#include "enemy/nodes/GoToNode.h"

namespace Game::Enemy {

// Walks the enemy over the navigation mesh back to where it stood when the level started.
class GoToBasePointNode : public GoToNode {
 public:
  void InjectWith(Injection::Injector& injector) override;

 private:
  Platform::Vector3 PickDestination() override;
};

}  // namespace Game::Enemy
