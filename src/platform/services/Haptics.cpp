#include "platform/services/Haptics.h"

namespace Platform {

namespace {
// Process state like the hardware itself: one vibration motor, one switch.
bool gEnabled = true;
HapticsDevice* gDevice = nullptr;
}  // namespace

void Haptics::LightImpact() {
  if (gEnabled && gDevice) gDevice->LightImpact();
}

bool Haptics::enabled() { return gEnabled; }
void Haptics::SetEnabled(bool value) { gEnabled = value; }
void Haptics::SetDevice(HapticsDevice* device) { gDevice = device; }
HapticsDevice* Haptics::device() { return gDevice; }

}  // namespace Platform
