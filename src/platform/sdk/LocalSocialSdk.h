#pragma once

#include "platform/scene/Engine.h"
#include "platform/sdk/SocialSdk.h"

namespace Platform {

// The SDK where the platform has none (desktop, web, tests that want the real timing): it
// initialises successfully at the start of the engine frame after the one that asked, as a real
// SDK answers later rather than inside the call, and writes each call to the log. It has no
// screens of its own, so it never hides the game.
//
// Added to the engine as a subsystem; game code finds it as FindSubsystem<SocialSdk>().
class LocalSocialSdk final : public SocialSdk, public Subsystem {
 public:
  explicit LocalSocialSdk(Engine& engine) : _engine(engine) {}

  bool IsInitialized() const override { return _initialized; }
  void Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& eventName) override;

  // Every frame runs this hook, so the answer comes in the frame after the request, between the
  // frame hooks and the late hooks, as a real SDK's main-thread callback would.
  void OnAnimate(float seconds) override;

 private:
  Engine& _engine;
  InitCompleteCallback _onInitComplete;
  bool _initialized = false;
  bool _pending = false;
  int _askedInFrame = 0;
};

}  // namespace Platform
