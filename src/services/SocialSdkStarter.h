#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/sdk/SocialSdk.h"

namespace Game {

// Brings up the social platform's SDK when the game starts and tells it the app is active; while
// the SDK's own screens cover the game, the game is paused (time scale 0).
class SocialSdkStarter : public Platform::Behaviour {
 public:
  void Initialize();
  // An app event by name, without a value or parameters.
  static void AppEvent(const std::string& eventParam);

 protected:
  void OnCreate() override;

 private:
  static Platform::SocialSdk* Sdk();
  void InitCallback();
  void OnVisibilityChanged(bool isGameShown);

  Platform::SocialSdk::InitCompleteCallback _initCallback;
  Platform::SocialSdk::VisibilityCallback _hideCallback;
};

}  // namespace Game
