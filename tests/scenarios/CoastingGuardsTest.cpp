#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "enemy/EnemyView.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/LevelView.h"

namespace {

// Where every guard stands in each frame of a level's first forty seconds of rounds, the player
// standing at the start; and how many walkers coasted in all.
struct Rounds {
  std::vector<Platform::Vector3> positions;
  std::vector<float> headings;
  int coasted = 0;
};

Rounds Watch(int level, bool coasting) {
  TestSupport::TempAssets data;
  TestSupport::GameRun::StoreRecord(data.root(), TestSupport::GameRun::StageRecord(level, 3));
  TestSupport::GameRun game(data.root());
  auto& navigation = *game.engine().FindSubsystem<Platform::NavigationSystem>();
  navigation.SetCoasting(coasting);
  Rounds rounds;
  if (!game.PlayStage({540, 460})) return rounds;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    game.runner->Step();
    rounds.coasted += navigation.coastedAgents();
    for (const auto& enemy : Game::LevelView::instance->Enemies)
      if (enemy) {
        rounds.positions.push_back(enemy->transform().position());
        rounds.headings.push_back(enemy->transform().rotation().EulerAngles().y);
      }
  }
  return rounds;
}

class CoastingGuardsTest : public ::testing::TestWithParam<int> {};

// Walking guards clear of the others plan their velocity every other frame; the rounds a player
// watches must stay where planning every frame puts them: a few centimetres at most, and a turn
// a frame or two early or late.
TEST_P(CoastingGuardsTest, GuardsWalkTheirRoundsWhereEveryFramesPlanningPutsThem) {
  const Rounds planned = Watch(GetParam(), false);
  const Rounds coasting = Watch(GetParam(), true);
  EXPECT_EQ(planned.coasted, 0);
  EXPECT_GT(coasting.coasted, 40 * 60 / 4) << "on average more than one guard in four frames coasts";
  ASSERT_EQ(planned.positions.size(), coasting.positions.size());
  float apart = 0;
  float turned = 0;
  for (std::size_t i = 0; i < planned.positions.size(); ++i) {
    apart = std::max(apart, Platform::Vector3::Distance(planned.positions[i], coasting.positions[i]));
    const float d = std::fabs(planned.headings[i] - coasting.headings[i]);
    turned = std::max(turned, std::min(d, 360.0f - d));
  }
  EXPECT_LT(apart, 0.1f);
  EXPECT_LT(turned, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, CoastingGuardsTest, ::testing::Values(3, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& test) {
                           return "Level" + std::to_string(test.param);
                         });

}  // namespace
