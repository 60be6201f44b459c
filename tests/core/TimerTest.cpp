/*
 * Checks how Timer turns a wrapping 32-bit millisecond count into frame deltas, a scaled and an
 * unscaled clock, and its frame events. The fixture points the engine's tick count at a plain
 * field, so a test sets that field, builds a Timer that starts from it, and then moves time on
 * with TickAt. Probes write their names to a shared journal, which turns the order of calls into a
 * list that can be compared.
 */
#include "core/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/support/HandlerProbe.h"
#include "platform/runner/HeadlessRunner.h"

namespace Game::Core {
namespace {

using Testing::HandlerProbe;
using Journal = std::vector<std::string>;

// A timer over a millisecond count that the test sets directly.
class TimerTest : public ::testing::Test {
 protected:
  // The timer is not built here: its starting count is read at construction, so a test that needs
  // a particular start sets ticks first.
  TimerTest() {
    runner.engine().SetTickCountSource([this] { return ticks; });
  }

  // One frame of the timer ending at `at` milliseconds.
  void TickAt(int32_t at) {
    ticks = at;
    timer->Tick();
  }

  Platform::HeadlessRunner runner;
  int32_t ticks = 0;
  std::unique_ptr<Timer> timer;
  Journal journal;
  HandlerProbe tick{"tick", journal}, second{"second", journal}, late{"late", journal};
};

TEST_F(TimerTest, OneSecondTickComesOncePerFrameInWhichAWholeSecondBegins) {
  struct Frame {
    int32_t from, to;
    bool raised;
    const char* why;
  };
  // A whole second begins when the count reaches or passes a multiple of 1000. So 1000 to 1999
  // stays inside one second, while -1500 to -900 passes -1000.
  const std::vector<Frame> frames = {
      {400, 900, false, "within one second"},
      {900, 1000, true, "onto the boundary"},
      {1000, 1999, false, "from the boundary to just before the next"},
      {1500, 4000, true, "2.5 s across three boundaries: once"},
      {-1500, -900, true, "negative readings before the wrap count the same"},
  };
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.why);
    ticks = frame.from;
    timer = std::make_unique<Timer>();
    timer->ONE_SECOND_TICK += second.handler();
    journal.clear();
    TickAt(frame.to);
    EXPECT_EQ(journal.size(), frame.raised ? 1u : 0u);
  }
}

TEST_F(TimerTest, ClockFieldsAreUpdatedBeforeTickAndOneSecondTickFollowsAllTickHandlers) {
  ticks = 500;
  timer = std::make_unique<Timer>();
  HandlerProbe tickB{"tickB", journal};
  float deltaSeenByTick = -1;
  tick.Once([&] { deltaSeenByTick = timer->DeltaTime(); });
  timer->TICK += tick.handler();
  timer->ONE_SECOND_TICK += second.handler();
  timer->TICK += tickB.handler();
  TickAt(1250);
  // 1250 - 500 = 750 ms. The handler itself reads 0.75, so the clock had moved before TICK was
  // raised.
  EXPECT_FLOAT_EQ(deltaSeenByTick, 0.75f);
  EXPECT_EQ(journal, (Journal{"tick", "tickB", "second"}));
  EXPECT_FLOAT_EQ(timer->Time(), 0.75f);
  EXPECT_FLOAT_EQ(timer->UnscaladeTime(), 0.75f);
}

TEST_F(TimerTest, AFailingTickHandlerEndsTheFrameWithoutOneSecondTick) {
  ticks = 900;
  timer = std::make_unique<Timer>();
  timer->TICK += tick.handler();
  timer->ONE_SECOND_TICK += second.handler();
  // 900 to 1100 passes 1000, so the one-second event was due; only the exception keeps it out of
  // the journal.
  tick.FailNext(1);
  EXPECT_THROW(TickAt(1100), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"tick"}));
}

TEST_F(TimerTest, NegativeTimeScaleStopsTheScaledClockOnly) {
  timer = std::make_unique<Timer>();
  timer->ONE_SECOND_TICK += second.handler();
  TickAt(500);
  timer->SetTimeScale(-2);
  // A negative scale is clamped to zero. Unscaled time still runs to 2.5 s, and the one-second
  // event follows it, at 1000 and at 2000.
  EXPECT_EQ(timer->TimeScale(), 0.0f);
  TickAt(1500);
  TickAt(2500);
  EXPECT_EQ(timer->DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(timer->Time(), 0.5f);
  EXPECT_FLOAT_EQ(timer->UnscaladeTime(), 2.5f);
  EXPECT_EQ(journal.size(), 2u);

  timer->SetTimeScale(0.5f);
  TickAt(3500);
  EXPECT_FLOAT_EQ(timer->DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(timer->Time(), 1.0f);
}

TEST_F(TimerTest, TheFrameInWhichTheCountWrapsIsMeasuredOnTheWrappedCount) {
  ticks = std::numeric_limits<int32_t>::max() - 99;
  timer = std::make_unique<Timer>();
  timer->ONE_SECOND_TICK += second.handler();
  // 99 steps reach the maximum, one more wraps to the minimum and 100 follow: 200 ms. A plain
  // signed 32-bit subtraction would overflow here.
  TickAt(std::numeric_limits<int32_t>::min() + 100);
  EXPECT_FLOAT_EQ(timer->DeltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(timer->UnscaladeTime(), 0.2f);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TimerTest, HandlersAddedDuringPostTickStartInTheNextFrame) {
  timer = std::make_unique<Timer>();
  late.Once([&] { timer->POST_TICK += tick.handler(); });
  timer->POST_TICK += late.handler();
  timer->PostTick();
  EXPECT_EQ(journal, (Journal{"late"}));
  journal.clear();
  timer->PostTick();
  EXPECT_EQ(journal, (Journal{"late", "tick"}));
}

TEST_F(TimerTest, FollowsTheEnginesTickCountByDefault) {
  runner.engine().SetTickCountSource(nullptr);
  timer = std::make_unique<Timer>();
  runner.Step(0.25f);
  timer->Tick();
  // The count holds whole milliseconds, so the delta may be off by about one.
  EXPECT_NEAR(timer->DeltaTime(), 0.25f, 0.0011f);
  EXPECT_FLOAT_EQ(Timer::time(), static_cast<float>(runner.engine().time().time));
}

}  // namespace
}  // namespace Game::Core
