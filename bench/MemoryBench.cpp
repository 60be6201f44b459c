// Memory while the shipped levels are played one after another in one run of the game, as a level
// designer's `--level` opens them: each level opened, the game restarting into it, its stage
// started from the main menu and played for eight seconds (the guards on their rounds, the player
// at the start), then the next. Reports the resident and the peak memory in MB after each level;
// both must stay flat from the second round on (nothing kept across the unload and load cycle).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GameBenchRun.h"
#include "platform/scene/SceneManager.h"
#include "ui/GameHud.h"

namespace {

// VmRSS or VmHWM of this process in MB.
double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

constexpr int kRounds = 4;

void BM_LevelsOneAfterAnother(benchmark::State& state) {
  Platform::Bench::GameBenchRun game("memory-bench", Platform::Bench::GameBenchRun::kSecondStage);
  const int levels = Platform::SceneManager::sceneCountInBuildSettings() - 1;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (int level = 1; level <= levels; ++level) {
        Platform::SceneManager::LoadScene(level, Platform::LoadSceneMode::Single);
        game.runner->StepSeconds(3.0f);
        game.PressStart();
        game.runner->StepSeconds(8.0f);
        if (!Platform::SceneManager::GetSceneByBuildIndex(level) || !Game::UI::GameHud::instance ||
            !Game::UI::GameHud::instance->gameMenu->activeSelf())
          std::abort();
        char name[48];
        std::snprintf(name, sizeof name, "r%d_level%d_rss_mb", round + 1, level);
        state.counters[name] = StatusMb("VmRSS");
        std::snprintf(name, sizeof name, "r%d_level%d_peak_mb", round + 1, level);
        state.counters[name] = StatusMb("VmHWM");
      }
    }
  }
}

BENCHMARK(BM_LevelsOneAfterAnother)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
