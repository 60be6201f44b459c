/*
 * Checks how pointer samples and events become held, pressed and released flags. The first two
 * tests drive a bare PointerState, either with one Feed per frame or with BeginFrame followed by
 * events, and compare the three flags together through Frame. The last test goes through
 * HeadlessRunner, where SetPointer has to come before the Step whose frame should see it, and
 * reads the outcome from Input's static functions.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/PointerState.h"
#include "platform/runner/HeadlessRunner.h"

using namespace Platform;

namespace {

struct Frame {
  bool held, pressed, released;
  friend bool operator==(const Frame&, const Frame&) = default;
};

Frame Read(const PointerState& p) { return {p.held, p.pressed, p.released}; }

TEST(PointerStateTest, FedOnceAFramePressedAndReleasedLastOneFrame) {
  PointerState pointer;
  const std::pair<bool, Frame> frames[] = {
      {true, {true, true, false}}, {true, {true, false, false}}, {false, {false, false, true}},
      {false, {false, false, false}}, {true, {true, true, false}},
  };
  for (auto [down, expected] : frames) {
    pointer.Feed(down, {1, 2});
    EXPECT_EQ(Read(pointer), expected);
  }
}

TEST(PointerStateTest, EventsBetweenFramesKeepAQuickTap) {
  PointerState pointer;
  pointer.BeginFrame();
  pointer.Press({10, 20});
  pointer.Release({12, 20});
  EXPECT_EQ(Read(pointer), (Frame{false, true, true})) << "a tap inside one frame is both pressed and released";
  EXPECT_EQ(pointer.position, Vector2(12, 20));

  pointer.BeginFrame();
  EXPECT_EQ(Read(pointer), (Frame{false, false, false}));
  pointer.Press({5, 5});
  // Starting a frame clears pressed but leaves held alone, so a press from the frame before reads
  // as held without being pressed again.
  pointer.BeginFrame();
  pointer.MoveTo({6, 7});
  EXPECT_EQ(Read(pointer), (Frame{true, false, false})) << "still held in the next frame";
  EXPECT_EQ(pointer.position, Vector2(6, 7));
  pointer.Release({6, 7});
  pointer.Release({6, 7});  // a second up without a down changes nothing
  EXPECT_EQ(Read(pointer), (Frame{false, false, true}));
}

TEST(InputTest, ReadsTheEnginesPointerAsTheRunnerFeedsIt) {
  HeadlessRunner runner;
  runner.SetPointer(true, {540, 900});
  runner.Step();
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_TRUE(Input::pointerPressed());
  EXPECT_EQ(Input::pointerPosition(), Vector2(540, 900));
  // The pointer stays down and moves, so the position must follow without a second press.
  runner.SetPointer(true, {540, 1100});
  runner.Step();
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_EQ(Input::pointerPosition(), Vector2(540, 1100));
  runner.SetPointer(false, {540, 1100});
  runner.Step();
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_TRUE(Input::pointerReleased());
}

}  // namespace
