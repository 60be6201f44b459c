#pragma once

namespace Platform {

// What can give a short vibration: a phone's engine, a rumbling game controller.
class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  // A short, light tick (a strike landing).
  virtual void LightImpact() = 0;
};

}  // namespace Platform
