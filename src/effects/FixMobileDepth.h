#pragma once

#include "platform/scene/Behaviour.h"

namespace Misc {

// Turns on the depth texture of the camera on its object (the flags already set stay), which
// phones leave off unless asked.
class FixMobileDepth : public Platform::Behaviour {
 protected:
  void OnCreate() override;
};

}  // namespace Misc
