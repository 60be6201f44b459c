#include "platform/navigation/StaticGeometry.h"

#include <filesystem>

#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

std::string PathOf(const Transform& transform) {
  const Transform* parent = transform.parent();
  return parent ? PathOf(*parent) + "/" + transform.sceneObject().name() : transform.sceneObject().name();
}

void Gather(SceneObject& object, const NavMeshSettings& settings, NavGeometry& out) {
  if (!object.activeInHierarchy()) return;
  // Bodies move and agents walk: neither is part of the level's fixed shape. (The mesh is built
  // before the scene goes live, so a body's presence is what counts, not its place in the world.)
  if (!object.GetComponent<NavAgent>() && !object.GetComponent<RigidBody>()) {
    for (const auto& component : object.components()) {
      auto* box = dynamic_cast<BoxCollider*>(component.get());
      if (!box || !box->enabled() || box->isTrigger()) continue;
      const ColliderShape shape = box->worldShape();
      Vector3 min, max;
      shape.Bounds(min, max);
      NavBox placed{shape.center, shape.halfExtents, shape.rotation, PathOf(object.transform())};
      (max.y <= settings.agentClimb ? out.floors : out.obstacles).push_back(placed);
    }
  }
  for (Transform* child : object.transform().children()) Gather(child->sceneObject(), settings, out);
}

}  // namespace

NavGeometry GatherStaticGeometry(Scene& scene, const NavMeshSettings& settings) {
  NavGeometry geometry;
  if (settings.hasFloor) {
    const float* f = settings.floor;
    const float thickness = 0.1f;
    geometry.floors.push_back({Vector3((f[0] + f[2]) * 0.5f, -thickness * 0.5f, (f[1] + f[3]) * 0.5f),
                               Vector3((f[2] - f[0]) * 0.5f, thickness * 0.5f, (f[3] - f[1]) * 0.5f),
                               Quaternion::Identity(), "the navigation settings' floor"});
  }
  for (SceneObject* root : scene.rootObjects()) Gather(*root, settings, geometry);
  // Only a scene of the build list is a file of the assets folder with a bake of its own.
  if (scene.buildIndex() >= 0) geometry.bakedFile = BakedNavMeshFile(scene.engine().assetsRoot(), scene.name());
  return geometry;
}

std::string BakedNavMeshFile(const std::string& assetsRoot, const std::string& sceneFile) {
  std::filesystem::path file = std::filesystem::path("navigation") / sceneFile;
  file.replace_extension(".json");
  return (std::filesystem::path(assetsRoot) / file).string();
}

}  // namespace Platform
