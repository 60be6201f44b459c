#pragma once

#include <string>

#include "enemy/nodes/GoToNode.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace Game::Enemy {

// Walks the enemy over the navigation mesh to a point drawn at random on the circle of `_radius`
// round where it stands.
class GoToRandomPointInRadiusNode : public GoToNode {
 public:
  static void Fields(Platform::StateBehaviourFieldList<GoToRandomPointInRadiusNode>& f) {
    f("_radius", &GoToRandomPointInRadiusNode::_radius);
  }

  std::string ToString() const override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  Platform::Vector3 PickDestination() override;

  float _radius = 0;
};

}  // namespace Game::Enemy
