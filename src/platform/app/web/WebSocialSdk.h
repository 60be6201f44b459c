#pragma once

#include "platform/scene/Engine.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace Platform {

// The SDK in the browser: the local one's answers, and the page's visibility as the SDK's own: a
// hidden page (another tab, the phone locked, the browser sent away) covers the game, which
// pauses itself as for any SDK screen, and resumes when the page shows again.
class WebSocialSdk final : public SocialSdk, public Subsystem {
 public:
  explicit WebSocialSdk(Engine& engine) : _local(engine) {}

  bool IsInitialized() const override { return _local.IsInitialized(); }
  void Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) override;
  void ActivateApp() override { _local.ActivateApp(); }
  void LogAppEvent(const std::string& eventName) override { _local.LogAppEvent(eventName); }
  void OnAnimate(float seconds) override { _local.OnAnimate(seconds); }

  // The page was hidden (false) or shown again (true). Tells the game once per change.
  void PageShown(bool shown);

 private:
  LocalSocialSdk _local;
  VisibilityCallback _onVisibilityChanged;
  bool _shown = true;
};

}  // namespace Platform
