/*
 * Finds the Camera on its own object once, at creation, and adds the depth flag to its mode.
 */
#include "effects/FixMobileDepth.h"

#include "platform/base/Assert.h"
#include "platform/render/Camera.h"

namespace Misc {

void FixMobileDepth::OnCreate() {
  Platform::Camera* camera = GetComponent<Platform::Camera>();
  QC_ASSERT(camera != nullptr, "FixMobileDepth: put it on an object with a Camera");
  camera->depthTextureMode |= Platform::kDepthTextureDepth;
}

}  // namespace Misc
