#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Platform {

class SceneObject;

// The named child transforms an animator poses, with the rest pose each had when the animator
// bound to them. Motions pose bones relative to their rest; a bone no motion poses returns to rest.
class AnimationRig {
 public:
  static constexpr int kMaxBones = 64;

  // Finds each named bone among the descendants of `root` (depth-first, first match); a name with
  // no such child is left unbound and posing it does nothing.
  void Bind(SceneObject& root, const std::vector<std::string>& names);
  bool IsBound(int bone) const { return bone >= 0 && bone < static_cast<int>(_bones.size()) && _bones[bone].transform; }
  int boundCount() const;

  // One pose: Begin, then each layer's motion writes the bones its mask allows, then Apply.
  void Begin();
  void SetMask(uint64_t mask) { _mask = mask; }
  // Places the bone at its rest position plus `offset` (in its parent's frame), turned by
  // `rotation` from its rest rotation. Inline: every motion calls it for every bone every frame.
  void Pose(int bone, const Vector3& offset, const Quaternion& rotation) {
    if (bone < 0 || bone >= static_cast<int>(_bones.size()) || !(_mask & (uint64_t{1} << bone))) return;
    Bone& posed = _bones[static_cast<std::size_t>(bone)];
    posed.position = posed.restPosition + offset;
    posed.rotation = posed.restRotation * rotation;
  }
  void Apply();

 private:
  struct Bone {
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<Bone> _bones;
  uint64_t _mask = ~uint64_t{0};
};

}  // namespace Platform
