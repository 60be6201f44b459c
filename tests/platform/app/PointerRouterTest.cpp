#include "platform/app/PointerRouter.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 2000;
const Vector2 kRest(500, 2000 * PointerRouter::kRestHeight);
const float kPull = 2000 * PointerRouter::kPull;

class PointerRouterTest : public ::testing::Test {
 protected:
  // One frame: the events, then the keys as they are held at its end.
  void Frame(bool left, bool right, bool up, bool down) {
    router.BeginFrame();
    router.SetKeys(left, right, up, down, kWidth, kHeight);
  }

  PointerState state;
  PointerRouter router{state};
};

TEST_F(PointerRouterTest, KeysHoldTheStickLikeAThumb) {
  Frame(false, false, true, false);
  EXPECT_TRUE(state.pressed);
  EXPECT_EQ(state.position, kRest) << "the thumb lands at the rest point first";
  Frame(false, false, true, false);
  EXPECT_TRUE(state.held);
  EXPECT_FALSE(state.pressed);
  EXPECT_EQ(state.position, Vector2(kRest.x, kRest.y + kPull));
  Frame(false, true, true, false);
  EXPECT_NEAR(state.position.x, kRest.x + kPull * 0.70710678f, 1e-2f) << "diagonals pull as far as one key";
  EXPECT_NEAR(state.position.y, kRest.y + kPull * 0.70710678f, 1e-2f);
  Frame(false, false, false, false);
  EXPECT_TRUE(state.released);
  EXPECT_FALSE(state.held);
}

TEST_F(PointerRouterTest, ARealPointerWinsOverTheKeys) {
  Frame(true, false, false, false);
  Frame(true, false, false, false);
  ASSERT_TRUE(router.keysDriving());

  // A hovering mouse does not drag the keyboard's stick.
  router.BeginFrame();
  router.Move({10, 10});
  router.SetKeys(true, false, false, false, kWidth, kHeight);
  EXPECT_EQ(state.position, Vector2(kRest.x - kPull, kRest.y));

  // Pressing takes over: the keyboard's touch ends and the real one begins, in the same frame.
  router.BeginFrame();
  router.Press({100, 200});
  router.SetKeys(true, false, false, false, kWidth, kHeight);
  EXPECT_TRUE(state.released);
  EXPECT_TRUE(state.pressed);
  EXPECT_TRUE(state.held);
  EXPECT_EQ(state.position, Vector2(100, 200));
  EXPECT_FALSE(router.keysDriving());

  // Keys are ignored while it is held, and the real pointer's release is its own.
  router.BeginFrame();
  router.Move({120, 260});
  router.SetKeys(true, false, false, false, kWidth, kHeight);
  EXPECT_EQ(state.position, Vector2(120, 260));
  router.BeginFrame();
  router.Release({120, 260});
  router.SetKeys(false, false, false, false, kWidth, kHeight);
  EXPECT_TRUE(state.released);
  EXPECT_FALSE(state.held);
}

TEST_F(PointerRouterTest, ATapWithinOneFrameIsBothPressedAndReleased) {
  router.BeginFrame();
  router.Press({5, 6});
  router.Release({5, 6});
  router.SetKeys(false, false, false, false, kWidth, kHeight);
  EXPECT_TRUE(state.pressed);
  EXPECT_TRUE(state.released);
  EXPECT_FALSE(state.held);
  // A release without a press (the button went down outside the window) is not reported.
  router.BeginFrame();
  router.Release({5, 6});
  EXPECT_FALSE(state.released);
}

}  // namespace
