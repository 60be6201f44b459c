#pragma once

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSettings.h"

namespace Platform {

class Scene;

// A level's static geometry as its navigation mesh sees it: every enabled, solid BoxCollider with
// no RigidBody on an active object of `scene` (agents' own objects left out). A box whose top lies
// within the agent's climb of the ground (height 0) is floor; every other box is an obstacle, whose
// top is not walkable. The settings' "floor" rectangle, when given, is added as floor.
NavGeometry GatherStaticGeometry(Scene& scene, const NavMeshSettings& settings);

}  // namespace Platform
