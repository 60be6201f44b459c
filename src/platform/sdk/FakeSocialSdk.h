#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/sdk/SocialSdk.h"

namespace Platform {

// The SDK as a test scripts it: it answers an initialisation only when told to, succeeding or
// failing, covers and uncovers the game with its screens on command, and records every call the
// game makes ("IsInitialized", "Initialize", "ActivateApp", "LogAppEvent:<name>").
//
// A subsystem like the local SDK, so game code finds either as FindSubsystem<SocialSdk>().
class FakeSocialSdk final : public SocialSdk, public Subsystem {
 public:
  bool IsInitialized() const override;
  void Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& eventName) override;

  // An SDK that some earlier code of the run has brought up already.
  void SetInitialized(bool initialized) { _initialized = initialized; }
  // Answers the pending initialisation: initialised, then the init-complete callback.
  void CompleteInitialization();
  // Answers it with a failure: the init-complete callback while the SDK stays uninitialised.
  void FailInitialization();
  // The SDK's screens cover the game (visibility callback with false), then give it back (true).
  void ShowScreens();
  void HideScreens();

  const std::vector<std::string>& calls() const { return _calls; }
  int Count(std::string_view call) const;

 private:
  void Answer(bool success);

  InitCompleteCallback _onInitComplete;
  VisibilityCallback _onVisibilityChanged;
  bool _initializeAsked = false;
  bool _answered = false;
  bool _initialized = false;
  mutable std::vector<std::string> _calls;
};

}  // namespace Platform
