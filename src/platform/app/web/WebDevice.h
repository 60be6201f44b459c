#pragma once

#include "platform/services/HapticsDevice.h"
#include "platform/services/InternetReachability.h"

namespace Platform {

// A light tick through navigator.vibrate, where the browser has it (most phones' browsers); nothing
// elsewhere.
class WebHaptics final : public HapticsDevice {
 public:
  void LightImpact() override;
  static bool available();
};

// The browser's online flag: a browser cannot tell Wi-Fi from mobile data, so online reads as the
// local network, offline as not reachable.
class WebReachability final : public InternetReachability {
 public:
  NetworkReachability Current() override;
};

}  // namespace Platform
