/*
 * Runs the local SDK inside a headless engine and checks when its initialisation answers and what
 * it logs. One test loads a scene whose SdkStarter component asks from its creation hook and notes
 * the frame of the answer through a static pointer; the other calls the SDK directly in the wrong
 * order. Both read the log back from a LogCapture.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/time/Time.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// Brings the SDK up from its creation hook, as the game's start-up component does.
class SdkStarter : public Behaviour {
 public:
  // Static because the scene creates the component from its JSON type name, leaving the test no
  // instance to hand the vector to. It must be set before the scene loads, since the callback
  // dereferences it unchecked.
  static inline std::vector<int>* completedInFrames = nullptr;

 protected:
  void OnCreate() override {
    SocialSdk* sdk = Engine::Current().FindSubsystem<SocialSdk>();
    ASSERT_NE(sdk, nullptr) << "the local SDK is found through the interface";
    sdk->Initialize(
        [sdk] {
          completedInFrames->push_back(Time::frameCount());
          if (sdk->IsInitialized()) sdk->ActivateApp();
        },
        [](bool) {});
  }
};

std::vector<std::string> SdkLines(const LogCapture& log) {
  std::vector<std::string> lines;
  // rfind with position 0 can match only at the start, so it acts as a prefix test and other log
  // lines drop out.
  for (const auto& line : log.Lines())
    if (line.message.rfind("social SDK", 0) == 0) lines.push_back(line.message);
  return lines;
}

TEST(LocalSocialSdkTest, AnInitialisationAskedForAtSceneLoadCompletesInTheNextFrame) {
  TestSupport::TempAssets assets;
  assets.Write("build.json", R"({"scenes": ["game.json"]})");
  assets.Write("game.json", R"({"objects": [{"name": "Start", "components": [{"type": "SdkStarter"}]}]})");
  std::vector<int> completed;
  SdkStarter::completedInFrames = &completed;
  LogCapture log;
  {
    HeadlessRunner runner(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
    // The name must be registered before the scene loads, as game.json refers to the component by
    // it.
    runner.engine().registry().Register<SdkStarter>("SdkStarter");
    auto& sdk = runner.engine().AddSubsystem<LocalSocialSdk>(runner.engine());
    ASSERT_TRUE(runner.engine().LoadBuildList());
    SceneManager::LoadScene(0, LoadSceneMode::Single);

    runner.Step();  // frame 1: the scene loads and asks
    EXPECT_FALSE(sdk.IsInitialized()) << "the answer never comes in the frame that asked";
    EXPECT_TRUE(completed.empty());
    runner.StepFrames(3);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completed, std::vector<int>{2}) << "answered once, in the next frame";

    sdk.LogAppEvent("tutorial_done");
  }
  // The pointer targets a local vector, so it is cleared after the runner is gone and before the
  // vector is.
  SdkStarter::completedInFrames = nullptr;
  EXPECT_EQ(SdkLines(log), (std::vector<std::string>{
                                "social SDK (local): initialise",
                                "social SDK (local): initialised",
                                "social SDK (local): activate app",
                                "social SDK (local): app event \"tutorial_done\"",
                            }));
}

TEST(LocalSocialSdkTest, CallsOutOfOrderAreIgnoredOrLoggedAsWarnings) {
  HeadlessRunner runner;
  auto& sdk = runner.engine().AddSubsystem<LocalSocialSdk>(runner.engine());
  LogCapture log;
  sdk.ActivateApp();
  int completions = 0;
  sdk.Initialize([&] { ++completions; }, [](bool) {});
  // Adding 100 keeps the outcomes apart: 1 means only the first callback ran, 100 only the second,
  // 101 both.
  sdk.Initialize([&] { completions += 100; }, [](bool) {});
  runner.StepFrames(2);
  EXPECT_EQ(completions, 1) << "a second request neither replaces the callback nor answers twice";

  std::vector<std::string> warnings;
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Warning) warnings.push_back(line.message);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("activate app called before the SDK is initialised"), std::string::npos);
  EXPECT_NE(warnings[1].find("initialise asked again"), std::string::npos);
}

}  // namespace
