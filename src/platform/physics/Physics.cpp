/*
 * Forwards the static queries to the physics world of the current engine. The world is looked up
 * at each call and no pointer is kept, so a query follows whichever engine is current at that
 * moment.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

bool Physics::LineCast(const Vector3& start, const Vector3& end, int layerMask) {
  return PhysicsWorld::Of(Engine::Current()).LineCast(start, end, layerMask);
}

bool Physics::LineCast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
  return PhysicsWorld::Of(Engine::Current()).LineCast(start, end, hit, layerMask);
}

bool Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                         int layerMask) {
  return PhysicsWorld::Of(Engine::Current()).OverlapBox(center, halfExtents, orientation, layerMask);
}

}  // namespace Platform
