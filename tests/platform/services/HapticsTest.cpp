/*
 * Counts the impacts that reach a recording device with the switch on, off and on again, then with
 * no device set.
 */
#include <gtest/gtest.h>

#include "platform/services/Haptics.h"
#include "platform/services/RecordingHapticsDevice.h"

using namespace Platform;

namespace {

TEST(HapticsTest, ImpactsReachTheDeviceOnlyWhileTheSwitchIsOn) {
  RecordingHapticsDevice device;
  Haptics::SetDevice(&device);
  EXPECT_TRUE(Haptics::enabled());
  Haptics::LightImpact();
  Haptics::SetEnabled(false);
  Haptics::LightImpact();
  Haptics::LightImpact();
  Haptics::SetEnabled(true);
  Haptics::LightImpact();
  EXPECT_EQ(device.lightImpacts(), 2);

  // The device is a local, so it has to be unset before the test returns.
  Haptics::SetDevice(nullptr);
  Haptics::LightImpact();  // no device: nothing happens, nothing fails
  EXPECT_EQ(device.lightImpacts(), 2);
}

}  // namespace
