#include "flow/states/GamePlayState.h"

#include <gtest/gtest.h>

namespace Game::States {
namespace {

TEST(GamePlayStateTest, CashPiecesSpreadOverTheCircleStretchedByTheirDraw) {
  struct Case {
    float r;
    int i;
    int count;
    float angle;
  };
  const Case cases[] = {
      {1.4f, 0, 5, 0},             // the first piece always goes straight out at 0
      {1, 1, 4, 1.57079637f},      // an even spread gives a quarter turn
      {0.6f, 1, 2, 1.88495576f},   // a short draw bunches the pieces
      {1.4f, 3, 3, 8.79645824f},   // a long one may pass a full turn
      {1, 2, 3, 4.18879032f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_FLOAT_EQ(GamePlayState::CashAngle(c.r, c.i, c.count), c.angle);
  }
}

}  // namespace
}  // namespace Game::States
