#pragma once

#include "platform/services/HapticsDevice.h"

namespace Platform {

// Counts the impacts that reached the device, for tests of the code that asks for them.
class RecordingHapticsDevice final : public HapticsDevice {
 public:
  void LightImpact() override { ++_lightImpacts; }
  int lightImpacts() const { return _lightImpacts; }

 private:
  int _lightImpacts = 0;
};

}  // namespace Platform
