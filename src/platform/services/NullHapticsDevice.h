#pragma once

#include "platform/services/HapticsDevice.h"

namespace Platform {

// Where the platform has nothing that vibrates.
class NullHapticsDevice final : public HapticsDevice {
 public:
  void LightImpact() override {}
};

}  // namespace Platform
