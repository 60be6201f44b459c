#pragma once

#include "platform/services/HapticsDevice.h"

namespace Platform {

// The game's haptic feedback: impacts go to the platform's device only while the global switch
// (the player's vibration setting) is on. Without a device (headless runs, most desktops) impacts
// do nothing. The device is the process's own hardware, set by the app at start-up.
class Haptics {
 public:
  static void LightImpact();

  // On until switched off.
  static bool enabled();
  static void SetEnabled(bool value);

  // nullptr for none. The caller keeps the device alive while it is set.
  static void SetDevice(HapticsDevice* device);
  static HapticsDevice* device();
};

}  // namespace Platform
