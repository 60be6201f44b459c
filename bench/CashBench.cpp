// The first level of the real game scene being played headless: the cost and the allocations of
// frames with a kill's cash pieces gliding and bullets flying, and of frames in which a kill's
// burst is scattered, flies to the player and is collected once a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "GameBenchRun.h"
#include "flow/GameStartBehaviour.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/config/GameConfig.h"

namespace {

using Game::Config::GameParam;

// The second stage being played, past the opening strike's slow motion.
class PlayingBench : public Platform::Bench::GameBenchRun {
 public:
  PlayingBench() : GameBenchRun("cash-bench", kSecondStage) {
    runner->StepSeconds(3.0f);
    PressStart();
    runner->StepSeconds(8.0f);
    if (!Game::UI::GameHud::instance || !Game::UI::GameHud::instance->gameMenu->activeSelf()) std::abort();
    if (!Manager().Player() || Platform::Time::timeScale() != 1) std::abort();
  }

  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::Config::GameConfig& Config() { return Context().Get<Game::Config::GameConfig>(); }

  // A kill's burst a few units ahead of the player.
  void Scatter(int count) {
    const Platform::Vector2 at = Manager().Player()->Position() + Platform::Vector2{0, 4};
    for (int i = 0; i < count; ++i) Manager().CreateCash(at, 6.2831853f * static_cast<float>(i) / static_cast<float>(count));
  }
};

using Platform::Bench::MeasureFrames;

// state.range(0) pieces kept gliding and eight bullets on flights far longer than the run.
void BM_PiecesAndBulletsInFlightFrame(benchmark::State& state) {
  PlayingBench game;
  game.Config().ParamsMap[GameParam::ScatterCashFlyTime] = 1e6f;
  game.Scatter(static_cast<int>(state.range(0)));
  for (int i = 0; i < 8; ++i) game.Manager().CreateBullet({-6, 1.2f, -8.0f + static_cast<float>(i)}, {1e6f, 0});
  game.runner->StepFrames(30);
  MeasureFrames(state, game);
}

// Nine pieces each second: burst, rest, hold, flight and collection, the views taken from and
// given back to the pool. The allocations are those of the pieces' controllers and states.
void BM_AKillsBurstEverySecondFrame(benchmark::State& state) {
  PlayingBench game;
  MeasureFrames(state, game, [&](int64_t frame) {
    if (frame % 60 == 0) game.Scatter(9);
  });
}

BENCHMARK(BM_PiecesAndBulletsInFlightFrame)->Arg(0)->Arg(9)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AKillsBurstEverySecondFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
