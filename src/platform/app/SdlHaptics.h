#pragma once

#include "platform/services/HapticsDevice.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace Platform {

// A light impact through SDL: a haptic device's rumble, or else a game controller's rumble motors;
// nothing when neither exists. Picks up controllers plugged in later (Refresh).
class SdlHaptics final : public HapticsDevice {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void LightImpact() override;
  // Opens a device if none is open (after a device was added or removed).
  void Refresh();
  bool hasDevice() const { return _haptic || _controller; }

 private:
  void Close();

  bool _initialised = false;
  _SDL_Haptic* _haptic = nullptr;
  _SDL_GameController* _controller = nullptr;
};

}  // namespace Platform
