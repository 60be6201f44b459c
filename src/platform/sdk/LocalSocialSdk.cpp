/*
 * Answers an initialise request from a later OnAnimate, not inside the call. Initialize stores the
 * callback and the current frame number, OnAnimate completes the request once the frame count has
 * moved past it, and the other calls only write to the log, as a warning until then.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include "platform/base/Log.h"

namespace Platform {

void LocalSocialSdk::Initialize(InitCompleteCallback onInitComplete, VisibilityCallback /*onVisibilityChanged*/) {
  if (_initialized || _pending) {
    Log::Warning("social SDK (local): initialise asked again; it is asked for once per run, so this call is ignored");
    return;
  }
  Log::Info("social SDK (local): initialise");
  _onInitComplete = std::move(onInitComplete);
  _pending = true;
  _askedInFrame = _engine.time().frameCount;
}

void LocalSocialSdk::OnAnimate(float /*seconds*/) {
  // Asked earlier in this frame (an OnCreate at a scene load, an OnFrame) still waits a frame.
  if (!_pending || _engine.time().frameCount <= _askedInFrame) return;
  // Both flags change before the callback runs, so code inside it already sees IsInitialized as
  // true, and a second Initialize from there is ignored.
  _pending = false;
  _initialized = true;
  Log::Info("social SDK (local): initialised");
  if (_onInitComplete) _onInitComplete();
}

void LocalSocialSdk::ActivateApp() {
  if (!_initialized)
    Log::Warning("social SDK (local): activate app called before the SDK is initialised");
  else
    Log::Info("social SDK (local): activate app");
}

void LocalSocialSdk::LogAppEvent(const std::string& eventName) {
  if (!_initialized)
    Log::Warning("social SDK (local): app event \"" + eventName + "\" logged before the SDK is initialised");
  else
    Log::Info("social SDK (local): app event \"" + eventName + "\"");
}

}  // namespace Platform
