/*
 * Creates, copies and destroys objects through the current engine. Creation first settles on a
 * scene, then builds the object there, and for copies wakes the result last, once it is fully in
 * place.
 */
#include "platform/scene/World.h"

#include "platform/content/Cloner.h"

namespace Platform {

namespace {
// A parent decides the scene, whatever scene is active; with neither, the object goes to the
// holder of kept objects.
Scene& TargetScene(Transform* parent) {
  if (parent) return parent->sceneObject().scene();
  Engine& engine = Engine::Current();
  if (Scene* active = engine.activeScene()) return *active;
  return engine.keptAcrossScenes();
}
}  // namespace

SceneObject& CreateSceneObject(std::string name, Transform* parent) {
  return TargetScene(parent).CreateObject(std::move(name), parent);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
  Scene& scene = TargetScene(parent);
  SceneObject& copy = CloneHierarchy(original, scene, parent);
  if (scene.live() && copy.activeInHierarchy()) scene.engine().ActivateSubtree(copy);
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  Scene& scene = TargetScene(parent);
  SceneObject& copy = CloneHierarchy(original, scene, parent);
  // World values, even under a parent. They are set before activation so that the creation hooks
  // already see the final placement.
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  if (scene.live() && copy.activeInHierarchy()) scene.engine().ActivateSubtree(copy);
  return copy;
}

void Destroy(Object& target, float delaySeconds) { Engine::Current().Destroy(target, delaySeconds); }
void KeepAcrossScenes(SceneObject& object) { Engine::Current().KeepAcrossScenes(object); }
void ReleaseAfterFrame(std::shared_ptr<void> keepAlive) { Engine::Current().ReleaseAfterFrame(std::move(keepAlive)); }

}  // namespace Platform
