/*
 * Plays the screen transition on a headless engine and checks what the player would see and what
 * the mediator reports. A test steps the game clock to a chosen time, asks the mediator for an
 * opening or a closing, then steps on and reads the picture's texture window and active flag.
 * Complete and CompleteHide are recorded as text with the game time at which they came, so one
 * comparison checks kind, order and moment.
 */
#include "flow/transition/GameTransitionMediator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Game::UI {
namespace {

// A transition picture in a scene and its mediator, driven by a timer whose late pass runs after
// each frame, as the start component drives it. Frames of a quarter second keep the game clock
// exact.
class GameTransitionMediatorTest : public ::testing::Test {
 protected:
  GameTransitionMediatorTest() {
    Platform::Screen::SetSize(1080, 1920);
    Platform::Scene& scene = runner.engine().CreateEmptyScene("transition");
    Platform::SceneObject& object = scene.CreateObject("Transition");
    view = &object.AddComponent<GameTransitionView>();
    view->ImgTransition = Platform::Ref<Platform::RawImage>(&object.AddComponent<Platform::RawImage>());
    // The context must hold the timer and the configuration before the injector fills the mediator
    // from it, and the view is handed over after that.
    context.Install(timer, config);
    Injection::Injector(context).Inject(mediator);
    mediator.Mediate(*view);
    mediator.Complete += Core::Handler::Of<&GameTransitionMediatorTest::OnComplete>(this);
    mediator.CompleteHide += Core::Handler::Of<&GameTransitionMediatorTest::OnCompleteHide>(this);
  }
  // The screen size is static and outlives the fixture, so the size one test changes to landscape
  // is put back for whatever runs next.
  ~GameTransitionMediatorTest() override { Platform::Screen::SetSize(1080, 1920); }

  // Runs whole frames until the time is reached: from 10, StepTo(10.5) runs two. The 1e-6 margin
  // keeps a tiny rounding error from costing an extra frame. The assertion catches a target that
  // lies between frames or in the past, but it returns from this helper and not from the test.
  void StepTo(double time) {
    while (Platform::Time::time() < time - 1e-6) {
      runner.Step(0.25f);
      timer.PostTick();
    }
    ASSERT_NEAR(Platform::Time::time(), time, 1e-4);
  }
  // How open the picture is, read back from its window's height.
  float Factor() const { return (100.0f - view->ImgTransition->uvRect().height) / (100.0f - 0.1f); }
  bool Shown() const { return view->sceneObject().activeSelf(); }

  void OnComplete() { events.push_back("Complete@" + std::to_string(Platform::Time::time())); }
  void OnCompleteHide() { events.push_back("CompleteHide@" + std::to_string(Platform::Time::time())); }

  // Members are destroyed in reverse order, so the mediator goes before the context, configuration
  // and timer it was given, and the runner, whose engine made the view's scene, goes last.
  Platform::HeadlessRunner runner;
  GameTransitionView* view = nullptr;
  Core::Timer timer;
  Config::GameConfig config;
  Injection::Context context;
  GameTransitionMediator mediator;
  std::vector<std::string> events;
};

TEST_F(GameTransitionMediatorTest, AnOpeningEasesInAndOutOverTheLoadDurationAndCompletes) {
  // Starting at 10 and not at 0 shows that the animation counts from the call: it runs from 10 to
  // 11.
  StepTo(10);
  mediator.ShowScene();
  StepTo(10.5);
  EXPECT_NEAR(Factor(), 0.5f, 1e-5);
  EXPECT_TRUE(Shown());
  StepTo(10.75);
  EXPECT_TRUE(events.empty());
  StepTo(11);
  EXPECT_EQ(events, (std::vector<std::string>{"Complete@11.000000"})) << "an opening never raises CompleteHide";
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  StepTo(12);
  EXPECT_EQ(events.size(), 1u) << "the animation stopped";
}

// The opening from 19 to 20 leaves the picture fully open and switched off. The closing called at
// 20 then waits two seconds and shuts from 22 to 23.
TEST_F(GameTransitionMediatorTest, AClosingHoldsForTheDelayThenShutsExponentially) {
  StepTo(19);
  mediator.ShowScene();
  StepTo(20);
  events.clear();
  mediator.HideScene();
  StepTo(21.75);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  EXPECT_FALSE(Shown()) << "while the delay runs the picture is left as it was";
  StepTo(22);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  StepTo(22.5);
  EXPECT_TRUE(Shown());
  // Halfway through the shutting second the curve gives 1 - 2^(10 * (0.5 - 1)) = 1 - 2^-5 =
  // 0.96875.
  EXPECT_NEAR(Factor(), 1.0f - std::pow(2.0f, -5.0f), 1e-5);
  // Two frames of 0.2 go from 22.5 to 22.9, where the curve gives 1 - 2^-1 = 0.5; the frame of 0.1
  // below reaches the end at 23. These steps are not exact in binary, hence the wider tolerance.
  runner.Step(0.2f);
  timer.PostTick();
  runner.Step(0.2f);
  timer.PostTick();
  EXPECT_NEAR(Factor(), 0.5f, 1e-3) << "at nine tenths";
  EXPECT_TRUE(events.empty());
  runner.Step(0.1f);
  timer.PostTick();
  EXPECT_EQ(events, (std::vector<std::string>{"Complete@23.000000", "CompleteHide@23.000000"}));
  EXPECT_FLOAT_EQ(Factor(), 0.0f);
  EXPECT_FALSE(Shown());
}

TEST_F(GameTransitionMediatorTest, AClosingCalledDuringAnOpeningTakesOverWithOneHandler) {
  StepTo(5);
  mediator.ShowScene();
  StepTo(5.5);
  mediator.HideScene();
  StepTo(8.5);
  // The closing counts from its own call: 5.5 + 2 + 1 = 8.5. An opening still running would have
  // added a Complete at 6, and a handler left on the timer twice could report the end twice.
  EXPECT_EQ(events, (std::vector<std::string>{"Complete@8.500000", "CompleteHide@8.500000"}))
      << "one closing, no opening left to complete";
}

TEST_F(GameTransitionMediatorTest, TheWindowStaysCentredWithSquareTexelsOnTheScreen) {
  Platform::Screen::SetSize(1920, 1080);
  mediator.ShowScene();
  // The opening is over at 1, so the window is at rest, fully open, with height 0.1. Its width is
  // 0.1 * 1920 / 1080 = 0.178, which puts its left edge near 0.411 and its lower edge at 0.45.
  StepTo(1.5);
  const Platform::Rect window = view->ImgTransition->uvRect();
  EXPECT_NEAR(window.height, 0.1f, 1e-5);
  EXPECT_NEAR(window.width, 0.1f * 1920.0f / 1080.0f, 1e-5);
  EXPECT_FLOAT_EQ(window.x + window.width / 2, 0.5f);
  EXPECT_FLOAT_EQ(window.y + window.height / 2, 0.5f);
}

TEST_F(GameTransitionMediatorTest, HidingTheMediatorStopsTheAnimationAndSwitchesThePictureOff) {
  mediator.ShowScene();
  StepTo(0.5);
  ASSERT_TRUE(Shown());
  mediator.Unmediate();
  EXPECT_FALSE(Shown());
  // Well past 1, when the opening would have completed had it still been running.
  StepTo(3);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Game::UI
