/*
 * Drives a fake SDK, reached through the SocialSdk interface, once to a successful and once to a
 * failed initialisation. Start hands the SDK two callbacks that write into an Answers by
 * reference, so the Answers must outlive the commands that fire them. The test then checks the
 * completion count, the visibility values and the recorded calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/sdk/FakeSocialSdk.h"

using namespace Platform;

namespace {

struct Answers {
  int completions = 0;
  bool initializedWhenCompleted = false;
  std::vector<bool> visibility;
};

void Start(SocialSdk& sdk, Answers& answers) {
  sdk.Initialize(
      [&] {
        ++answers.completions;
        answers.initializedWhenCompleted = sdk.IsInitialized();
      },
      [&](bool gameShown) { answers.visibility.push_back(gameShown); });
}

TEST(FakeSocialSdkTest, AnswersOnlyWhenToldAndCoversTheGameOnCommand) {
  for (bool success : {true, false}) {
    SCOPED_TRACE(success ? "succeeds" : "fails");
    HeadlessRunner runner;
    runner.engine().AddSubsystem<FakeSocialSdk>();
    SocialSdk* sdk = runner.engine().FindSubsystem<SocialSdk>();
    ASSERT_NE(sdk, nullptr);
    auto& fake = *runner.engine().FindSubsystem<FakeSocialSdk>();

    Answers answers;
    Start(*sdk, answers);
    runner.StepFrames(5);
    EXPECT_EQ(answers.completions, 0) << "nothing happens until the test says so";
    success ? fake.CompleteInitialization() : fake.FailInitialization();
    EXPECT_EQ(answers.completions, 1);
    EXPECT_EQ(answers.initializedWhenCompleted, success);

    fake.ShowScreens();
    fake.HideScreens();
    EXPECT_EQ(answers.visibility, (std::vector<bool>{false, true}));
    sdk->ActivateApp();
    sdk->LogAppEvent("x");
    // The IsInitialized entry comes from the completion callback, which queries the SDK while it
    // runs; the fake's own complete, fail, show and hide commands leave no entry.
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"Initialize", "IsInitialized", "ActivateApp", "LogAppEvent:x"}));
  }
}

}  // namespace
