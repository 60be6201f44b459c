/*
 * Looks up bones by name, collects a pose for them in memory and writes it to the transforms in
 * one go. Bind records the rest pose, Begin resets the working pose to it, and Apply copies the
 * result out, so a bone written by several layers reaches its transform once.
 */
#include "platform/animation/AnimationRig.h"

#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {
// Direct children are compared before any deeper level, so a near match wins over one inside an
// earlier sibling. The starting transform itself is not compared.
Transform* FindDescendant(Transform& at, const std::string& name) {
  for (Transform* child : at.children())
    if (child->sceneObject().name() == name) return child;
  for (Transform* child : at.children())
    if (Transform* found = FindDescendant(*child, name)) return found;
  return nullptr;
}
}  // namespace

void AnimationRig::Bind(SceneObject& root, const std::vector<std::string>& names) {
  _bones.clear();
  _bones.reserve(names.size());
  for (const std::string& name : names) {
    Bone bone;
    if (Transform* found = FindDescendant(root.transform(), name)) {
      bone.transform = Ref<Transform>(found);
      bone.restPosition = found->localPosition();
      bone.restRotation = found->localRotation();
    }
    bone.position = bone.restPosition;
    bone.rotation = bone.restRotation;
    // Unbound names are stored too, so a bone's index equals its position in names.
    _bones.push_back(bone);
  }
}

int AnimationRig::boundCount() const {
  int count = 0;
  for (const Bone& bone : _bones) count += bone.transform ? 1 : 0;
  return count;
}

void AnimationRig::Begin() {
  _mask = ~uint64_t{0};
  for (Bone& bone : _bones) {
    bone.position = bone.restPosition;
    bone.rotation = bone.restRotation;
  }
}

void AnimationRig::Apply() {
  for (Bone& bone : _bones) {
    Transform* transform = bone.transform.Get();
    if (!transform) continue;
    transform->SetLocalPosition(bone.position);
    transform->SetLocalRotation(bone.rotation);
  }
}

}  // namespace Platform
