/*
 * Steps a headless engine by chosen frame lengths and checks the static Time values, the number of
 * fixed steps and the tick count. A last test checks the random generator without an engine.
 */
#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

TEST(ClockTest, LongFramesAreCappedAndScaledButRealTimeIsNot) {
  HeadlessRunner runner;
  Time::SetTimeScale(0.5f);
  runner.Step(1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  // The frame is capped to 1/3 s and then scaled by 0.5, giving 1/6 s, while the unscaled delta
  // keeps the full second.
  EXPECT_NEAR(Time::deltaTime(), 0.5f / 3.0f, 1e-6f);
  EXPECT_NEAR(Time::time(), 0.5f / 3.0f, 1e-6f);
  EXPECT_EQ(Time::frameCount(), 1);

  Time::SetTimeScale(-2.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the time scale never goes below 0";
}

TEST(ClockTest, FixedStepsCatchUpAtMostACappedNumberPerFrame) {
  struct Counter final : Subsystem {
    int steps = 0;
    void OnFixedStep(float) override { ++steps; }
  };
  HeadlessRunner runner;
  auto& counter = runner.engine().AddSubsystem<Counter>();
  runner.Step(0.1f);
  // Five steps in 0.1 s put the fixed step at 0.02 s, which is why the capped 1/3 s below makes 16
  // whole steps due.
  EXPECT_EQ(counter.steps, 5);
  counter.steps = 0;
  runner.Step(1.0f);  // capped to 1/3 s: 16 steps due, 8 run, the rest is dropped
  EXPECT_EQ(counter.steps, Engine::kMaxFixedStepsPerFrame);
  counter.steps = 0;
  runner.Step(0.02f);
  EXPECT_EQ(counter.steps, 1) << "the dropped backlog does not come back";
}

TEST(ClockTest, TickCountFollowsTheSimulatedClockAndCanBeReplaced) {
  HeadlessRunner runner;
  int32_t start = Time::TickCount();
  runner.Step(0.25f);
  EXPECT_EQ(Time::TickCount() - start, 250);
  runner.engine().SetTickCountSource([] { return INT32_MAX; });
  EXPECT_EQ(Time::TickCount(), INT32_MAX);
}

TEST(ClockTest, RandomRangesKeepTheirEnds) {
  RandomGenerator random(42);
  for (int i = 0; i < 10000; ++i) {
    // The integer range leaves out its upper end, so this gives 3, 4 or 5, while the float range
    // may include it. Equal ends give that value.
    int value = random.Range(3, 6);
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 6);
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  RandomGenerator again(42);
  RandomGenerator other(43);
  RandomGenerator same(42);
  EXPECT_EQ(same.NextUInt(), again.NextUInt());
  EXPECT_NE(RandomGenerator(42).NextUInt(), other.NextUInt());
}

}  // namespace
