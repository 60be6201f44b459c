/*
 * Drives the SDK starter against a fake SDK that records the calls made to it. The fake stays
 * uninitialised until a test completes or fails the initialisation, so both outcomes can be
 * checked at a chosen moment.
 */
#include "services/SocialSdkStarter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/FakeSocialSdk.h"
#include "platform/time/Time.h"

namespace Game {
namespace {

using Calls = std::vector<std::string>;

class SocialSdkStarterTest : public ::testing::Test {
 protected:
  void Start() {
    Platform::SceneObject& object = runner.engine().CreateEmptyScene("game").CreateObject("Social SDK");
    object.AddComponent<SocialSdkStarter>();
  }

  Platform::HeadlessRunner runner;
  // Initialised from the runner, so it must stay declared after it. It is also in place before
  // Start adds the component that calls it.
  Platform::FakeSocialSdk& sdk = runner.engine().AddSubsystem<Platform::FakeSocialSdk>();
};

TEST_F(SocialSdkStarterTest, TheAppIsActivatedOnceTheSdkHasInitialised) {
  Start();
  // No frame has been stepped yet: adding the component is enough to make both calls.
  EXPECT_EQ(sdk.calls(), (Calls{"IsInitialized", "Initialize"}));
  runner.Step();
  EXPECT_EQ(sdk.Count("ActivateApp"), 0);
  sdk.CompleteInitialization();
  EXPECT_EQ(sdk.Count("ActivateApp"), 1);
  EXPECT_EQ(sdk.Count("Initialize"), 1);
}

TEST_F(SocialSdkStarterTest, AnSdkAlreadyUpIsOnlyToldOfTheActivation) {
  sdk.SetInitialized(true);
  Start();
  EXPECT_EQ(sdk.calls(), (Calls{"IsInitialized", "ActivateApp"}));
}

TEST_F(SocialSdkStarterTest, AFailedInitialisationActivatesNothingAndIsNotRetried) {
  Start();
  sdk.FailInitialization();
  runner.StepFrames(5);
  EXPECT_EQ(sdk.Count("ActivateApp"), 0);
  EXPECT_EQ(sdk.Count("Initialize"), 1);
}

TEST_F(SocialSdkStarterTest, TheGameIsPausedWhileTheSdkCoversIt) {
  Start();
  sdk.CompleteInitialization();
  runner.StepFrames(3);
  const float before = Platform::Time::time();
  sdk.ShowScreens();
  EXPECT_EQ(Platform::Time::timeScale(), 0.0f);
  // Frames go on being stepped, but at time scale zero they add nothing to the game time.
  runner.StepFrames(30);
  EXPECT_EQ(Platform::Time::time(), before) << "the game clock stands still";
  // Given back, the game runs at full speed whatever the scale was before.
  Platform::Time::SetTimeScale(0.5f);
  // The 0.5 set while covered tells a fixed reset to 1 apart from a restored earlier scale.
  sdk.HideScreens();
  EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
  runner.Step();
  EXPECT_GT(Platform::Time::time(), before);
}

TEST_F(SocialSdkStarterTest, AppEventsAreLoggedByName) {
  // A static call, made without Start, so it needs no starter in a scene.
  SocialSdkStarter::AppEvent("tutorial_done");
  EXPECT_EQ(sdk.Count("LogAppEvent:tutorial_done"), 1);
}

}  // namespace
}  // namespace Game
