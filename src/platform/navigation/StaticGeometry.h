#pragma once

#include <string>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSettings.h"

namespace Platform {

class Scene;

// A level's static geometry as its navigation mesh sees it: every enabled, solid BoxCollider with
// no RigidBody on an active object of `scene` (agents' own objects left out). A box whose top lies
// within the agent's climb of the ground (height 0) is floor; every other box is an obstacle, whose
// top is not walkable. The settings' "floor" rectangle, when given, is added as floor.
NavGeometry GatherStaticGeometry(Scene& scene, const NavMeshSettings& settings);

// Where the baked navigation mesh of the scene file `sceneFile` (a path in the assets folder, such
// as "levels/level01.tmj") lives: "navigation/levels/level01.json" in the assets folder.
std::string BakedNavMeshFile(const std::string& assetsRoot, const std::string& sceneFile);

}  // namespace Platform
