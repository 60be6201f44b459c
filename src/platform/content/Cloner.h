#pragma once

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// Copies an object with its children and components into `target` (under `parent` when given),
// every serialised field included; references into the copied hierarchy are remapped to the
// copies, others kept. Runs no hooks: the caller decides when the copy goes live.
SceneObject& CloneHierarchy(const SceneObject& original, Scene& target, Transform* parent);

}  // namespace Platform
