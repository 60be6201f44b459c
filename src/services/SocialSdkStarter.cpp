/*
 * Starts the engine's social SDK once the component is created and activates the app when the SDK
 * is ready. Readiness is found either at once or through the init callback, and both ways end in
 * ActivateApp. Without an SDK each step logs an error and does nothing more.
 */
#include "services/SocialSdkStarter.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace Game {

Platform::SocialSdk* SocialSdkStarter::Sdk() {
  Platform::SocialSdk* sdk = Platform::Engine::Current().FindSubsystem<Platform::SocialSdk>();
  if (!sdk) Platform::Log::Error("SocialSdkStarter: the engine has no social SDK; add one (LocalSocialSdk where the platform has none)");
  return sdk;
}

void SocialSdkStarter::OnCreate() {
  Platform::KeepAcrossScenes(sceneObject());
  // The SDK keeps its callbacks for its lifetime, which may outlast this component.
  Platform::Ref<SocialSdkStarter> self(this);
  _initCallback = [self] {
    if (self) self->InitCallback();
  };
  _hideCallback = [self](bool isGameShown) {
    if (self) self->OnVisibilityChanged(isGameShown);
  };
  Initialize();
}

void SocialSdkStarter::Initialize() {
  Platform::SocialSdk* sdk = Sdk();
  if (!sdk) return;
  // An SDK that is already up gets no second Initialize, so no init callback is awaited here.
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  sdk->Initialize(_initCallback, _hideCallback);
}

void SocialSdkStarter::InitCallback() {
  Platform::SocialSdk* sdk = Sdk();
  // A failed initialisation is not retried.
  if (sdk && sdk->IsInitialized()) sdk->ActivateApp();
}

// Showing the game again sets the scale to 1, whatever it was before the cover.
void SocialSdkStarter::OnVisibilityChanged(bool isGameShown) { Platform::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialSdkStarter::AppEvent(const std::string& eventParam) {
  if (Platform::SocialSdk* sdk = Sdk()) sdk->LogAppEvent(eventParam);
}

}  // namespace Game
