// The first level of the real game scene being played headless by a player with the plant bonus:
// the cost and the allocations of steady frames while he stands as a plant and while he moves
// every frame (the disguise watching his position, the health bar following him), and of frames in
// which he changes into a plant and back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameBenchRun.h"
#include "flow/GameStartBehaviour.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "ui/GameHud.h"
#include "ui/HealthBarPlayer.h"
#include "units/GameModel.h"

namespace {

// The second stage played by a player with the plant bonus, his disguise engaged.
class PlayingBench : public Platform::Bench::GameBenchRun {
 public:
  static constexpr const char* kRecord =
      R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":1,"TotalLevels":10,"Cash":0,"Progress":1,"Hide":true})";

  PlayingBench() : GameBenchRun("player-feedback-bench", kRecord) {
    runner->StepSeconds(3.0f);
    PressStart();
    runner->StepSeconds(3.0f);
    // A level that is not being played would leave frames without the disguise or the bar: stop.
    if (!Game::UI::GameHud::instance || !Game::UI::GameHud::instance->gameMenu->activeSelf()) std::abort();
    if (!Game::UI::HealthBarPlayer::instance || !Game::Player::PlayerVisualizer::instance) std::abort();
    if (!View().isPlant()) std::abort();
  }
  Game::Player::PlayerView& View() { return *Game::Player::PlayerVisualizer::instance->playerView; }
  // Moves the player along X by `dx`, as anything that moves him would.
  void Nudge(float dx) {
    Platform::Transform& at = View().transform();
    Platform::Vector3 position = at.position();
    position.x += dx;
    at.SetPosition(position);
  }
};

using Platform::Bench::MeasureFrames;

void BM_StandingAsAPlantFrame(benchmark::State& state) {
  PlayingBench game;
  MeasureFrames(state, game);
}

// Back and forth by a hundredth of a unit each frame: a human whose disguise never engages.
void BM_MovingEveryFrame(benchmark::State& state) {
  PlayingBench game;
  game.Nudge(0.01f);
  game.runner->StepFrames(30);
  MeasureFrames(state, game, [&](int64_t frame) { game.Nudge(frame % 2 == 0 ? 0.01f : -0.01f); });
}

// A step every 60 frames: the plant shrinks away, and half a second later it grows back.
void BM_ChangingEverySecond(benchmark::State& state) {
  PlayingBench game;
  MeasureFrames(state, game, [&](int64_t frame) {
    if (frame % 60 == 0) game.Nudge(frame % 120 == 0 ? 0.01f : -0.01f);
  });
}

BENCHMARK(BM_StandingAsAPlantFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangingEverySecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
