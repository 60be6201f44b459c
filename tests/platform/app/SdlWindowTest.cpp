/*
 * Feeds made-up SDL mouse, finger and quit events through a window and checks what comes out. A
 * test queues events with Push, then Pump starts a router frame and lets the window hand the
 * queued events to the router, which updates the pointer state. Mouse events carry pixels and
 * finger events carry fractions of the window; both must arrive as pixels counted from the bottom
 * left.
 */
#include "platform/app/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/PointerRouter.h"

using namespace Platform;

namespace {

// The window's event pump, on SDL's offscreen video driver (no display needed), fed with events
// as SDL would deliver them.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when video starts up, so the variable is set before the window is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = SdlWindow::Create("test", kWidth, kHeight, error);
    // A skip in SetUp keeps the test body from running, so no test body sees a null window.
    if (!window) GTEST_SKIP() << "no offscreen SDL window with an OpenGL ES context: " << error;
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  }
  void Pump() {
    router.BeginFrame();
    window->PumpEvents(&router, nullptr);
  }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;
  std::unique_ptr<SdlWindow> window;
  PointerState state;
  // Bound to state, which is declared above it and so is built first and destroyed last.
  PointerRouter router{state};
};

TEST_F(SdlWindowTest, TheLeftMouseButtonIsThePointerWithTheOriginAtTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 20);
  Pump();
  EXPECT_TRUE(state.pressed);
  // SDL counts y down from the top, so 20 becomes 100 - 20 = 80.
  EXPECT_EQ(state.position, Vector2(50, 80));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 60;
  motion.motion.y = 30;
  Push(motion);
  Mouse(SDL_MOUSEBUTTONUP, 60, 30);
  Pump();
  EXPECT_TRUE(state.released);
  EXPECT_EQ(state.position, Vector2(60, 70));
}

TEST_F(SdlWindowTest, TheFirstFingerDownIsThePointerAndOthersAreIgnored) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Pump();
  EXPECT_TRUE(state.pressed);
  // 0.25 * 200 = 50 across and (1 - 0.25) * 100 = 75 up.
  EXPECT_EQ(state.position, Vector2(50, 75));
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Pump();
  EXPECT_TRUE(state.held) << "another finger lifting does not release the pointer";
  EXPECT_EQ(state.position, Vector2(100, 50));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Pump();
  EXPECT_TRUE(state.released);
}

TEST_F(SdlWindowTest, ClosingTheWindowAsksToQuit) {
  EXPECT_FALSE(window->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Pump();
  EXPECT_TRUE(window->quitRequested());
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
}

}  // namespace
