/*
 * Ties each concrete node class to the text name by which a controller asset asks for it. The
 * shared bases Node and GoToNode are abstract and have no entry, while TimeNode is both a kind of
 * its own and the base of AttackPlayerNode.
 */
#include "enemy/nodes/NodeKinds.h"

#include "enemy/nodes/AttackPlayerNode.h"
#include "enemy/nodes/DamagePlayerNode.h"
#include "enemy/nodes/GoToBasePointNode.h"
#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"
#include "enemy/nodes/GoToRandomPointInRadiusNode.h"
#include "enemy/nodes/MoveToNode.h"
#include "enemy/nodes/PathToNode.h"
#include "enemy/nodes/RotateByNode.h"
#include "enemy/nodes/RotateToBasePointNode.h"
#include "enemy/nodes/RotateToPlayerNode.h"
#include "enemy/nodes/TimeNode.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace Game::Enemy {

void RegisterNodeKinds(Platform::StateBehaviourRegistry& registry) {
  // The string is the link to the assets: a class can be renamed freely in code, but changing its
  // string breaks the assets that still use the old one.
  registry.Register<TimeNode>("TimeNode");
  registry.Register<AttackPlayerNode>("AttackPlayerNode");
  registry.Register<RotateToPlayerNode>("RotateToPlayerNode");
  registry.Register<MoveToNode>("MoveToNode");
  registry.Register<PathToNode>("PathToNode");
  registry.Register<RotateByNode>("RotateByNode");
  registry.Register<RotateToBasePointNode>("RotateToBasePointNode");
  registry.Register<GoToBasePointNode>("GoToBasePointNode");
  registry.Register<GoToLastSeePlayerPositionNode>("GoToLastSeePlayerPositionNode");
  registry.Register<GoToRandomPointInRadiusNode>("GoToRandomPointInRadiusNode");
  registry.Register<DamagePlayerNode>("DamagePlayerNode");
}

}  // namespace Game::Enemy
