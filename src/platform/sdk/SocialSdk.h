#pragma once

#include <functional>
#include <string>

namespace Platform {

// The social platform's SDK, as the game calls it. Like the commercial SDKs it stands for, it
// answers through callbacks on the main thread: once when initialisation has finished (after
// which IsInitialized tells whether it succeeded), and whenever its own screens cover the game or
// give it back, which the game answers by pausing and resuming itself.
class SocialSdk {
 public:
  using InitCompleteCallback = std::function<void()>;
  // `gameShown` is false while the SDK's screens cover the game.
  using VisibilityCallback = std::function<void(bool gameShown)>;

  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Asked for once per run; the callbacks are kept for the SDK's lifetime.
  virtual void Initialize(InitCompleteCallback onInitComplete, VisibilityCallback onVisibilityChanged) = 0;
  // Tells the platform the app has come to the front.
  virtual void ActivateApp() = 0;
  // An app event by name, without a value to sum or parameters.
  virtual void LogAppEvent(const std::string& eventName) = 0;
};

}  // namespace Platform
