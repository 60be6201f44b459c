/*
 * Serves haptics and reachability by running small scripts against the browser's navigator object,
 * asking it afresh on each call.
 */
#include "platform/app/web/WebDevice.h"

#include <emscripten/emscripten.h>

namespace Platform {

namespace {
constexpr int kLightImpactMs = 15;
}

void WebHaptics::LightImpact() {
  EM_ASM({
    if (typeof navigator.vibrate == "function") navigator.vibrate($0);
  }, kLightImpactMs);
}

bool WebHaptics::available() { return EM_ASM_INT({ return typeof navigator.vibrate == "function" ? 1 : 0; }) != 0; }

NetworkReachability WebReachability::Current() {
  // Only an exact false counts as offline, so a browser that leaves onLine undefined reads as
  // online.
  const bool online = EM_ASM_INT({ return navigator.onLine === false ? 0 : 1; }) != 0;
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Platform
