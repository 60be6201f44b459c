/*
 * Runs coroutines and delayed calls on a Waiter component and steps a headless engine by hand to
 * see when they resume. Waiter's routines note the unscaled clock after a wait, so a test reads
 * both how often and when they woke. The fixture advances 0.01 s of real time per step, and the
 * tests count steps or seconds on that basis to land just before or just after a wait is due.
 */
#include <gtest/gtest.h>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Records the real time (unscaled clock) at which each of its routines finished its wait.
class Waiter final : public Behaviour {
 public:
  std::vector<float> wokeAt;
  int delayedCalls = 0;

  // Waits once and then records once. A kind other than the three tested for falls through to
  // NextFrame, and seconds matters only to the two timed kinds.
  Routine Wait(RoutineWait kind, float seconds) {
    if (kind == RoutineWait::Seconds)
      co_await WaitForSeconds(seconds);
    else if (kind == RoutineWait::SecondsRealtime)
      co_await WaitForSecondsRealtime(seconds);
    else if (kind == RoutineWait::FixedStep)
      co_await WaitForFixedStep();
    else
      co_await NextFrame();
    wokeAt.push_back(Time::unscaledTime());
  }

  // Never finishes by itself, so it stays in the running count until it is stopped or its object
  // is deactivated or destroyed.
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      wokeAt.push_back(Time::unscaledTime());
    }
  }

  void Delayed() { ++delayedCalls; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Must be declared before scene and waiter, whose initialisers use it.
  HeadlessRunner runner{HeadlessRunner::Options{"assets", 1, 0.01f}};
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  Waiter& waiter = scene.CreateObject("Waiter").AddComponent<Waiter>();
};

TEST_F(RoutineTest, TimeScaleStretchesGameTimeWaitsOnly) {
  struct Case {
    RoutineWait kind;
    float expectedRealSeconds;
  } cases[] = {{RoutineWait::Seconds, 2.0f}, {RoutineWait::SecondsRealtime, 1.0f}};
  for (const Case& c : cases) {
    waiter.wokeAt.clear();
    Time::SetTimeScale(0.5f);
    float started = Time::unscaledTime();
    waiter.StartRoutine(waiter.Wait(c.kind, 1.0f));
    runner.StepSeconds(3.0f);
    ASSERT_EQ(waiter.wokeAt.size(), 1u);
    // A wait ends on a frame, so the wake may be up to one 0.01 s step off; the tolerance is just
    // above that.
    EXPECT_NEAR(waiter.wokeAt[0] - started, c.expectedRealSeconds, 0.011f);
  }
}

TEST_F(RoutineTest, NextFrameAndFixedStepResumeLater) {
  waiter.StartRoutine(waiter.Wait(RoutineWait::NextFrame, 0));
  EXPECT_TRUE(waiter.wokeAt.empty()) << "a routine runs only up to its first wait when started";
  runner.Step();
  EXPECT_EQ(waiter.wokeAt.size(), 1u);

  runner.Step();  // t = 0.02 s: the first fixed step runs
  waiter.wokeAt.clear();
  waiter.StartRoutine(waiter.Wait(RoutineWait::FixedStep, 0));
  runner.Step();  // t = 0.03 s: no fixed step is due
  EXPECT_TRUE(waiter.wokeAt.empty());
  // t = 0.04 s: the next fixed step is due, 0.02 s after the first.
  runner.Step();
  EXPECT_EQ(waiter.wokeAt.size(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestruction) {
  waiter.StartRoutine(waiter.Forever());
  runner.Step();
  EXPECT_EQ(runner.engine().routines().runningCount(), 1u);
  waiter.sceneObject().SetActive(false);
  // Deactivation ends the routine at once, with no step in between; the destruction below is
  // checked after a step.
  EXPECT_EQ(runner.engine().routines().runningCount(), 0u);

  waiter.sceneObject().SetActive(true);
  waiter.StartRoutine(waiter.Forever());
  Destroy(waiter.sceneObject());
  runner.Step();
  EXPECT_EQ(runner.engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedRoutineDoesNotResume) {
  RoutineHandle handle = waiter.StartRoutine(waiter.Forever());
  runner.Step();
  waiter.StopRoutine(handle);
  runner.StepFrames(3);
  // The single entry comes from the step before the stop.
  EXPECT_EQ(waiter.wokeAt.size(), 1u);
}

TEST_F(RoutineTest, InvokeRunsAfterGameTimeAndIsCancelledByDestruction) {
  Time::SetTimeScale(2.0f);
  waiter.Invoke(&Waiter::Delayed, 0.5f);
  EXPECT_TRUE(waiter.IsInvoking(&Waiter::Delayed));
  // At double speed 0.24 s is 0.48 s of game time, just short of the 0.5 s delay; the next 0.02 s
  // brings it to 0.52 s.
  runner.StepSeconds(0.24f);
  EXPECT_EQ(waiter.delayedCalls, 0);
  runner.StepSeconds(0.02f);
  EXPECT_EQ(waiter.delayedCalls, 1);
  EXPECT_FALSE(waiter.IsInvoking(&Waiter::Delayed));

  Waiter& doomed = scene.CreateObject("Doomed").AddComponent<Waiter>();
  doomed.Invoke(&Waiter::Delayed, 0.1f);
  Destroy(doomed.sceneObject());
  runner.StepSeconds(1.0f);  // ASan reports a call on the freed behaviour if it is not cancelled
  SUCCEED();
}

}  // namespace
