// The game's sound on the null device: playing clips by name and mixing a frame's worth of
// samples with every voice busy and the music looping under them, and the allocations of each.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "AllocationCounter.h"
#include "core/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace {

Platform::AudioSystem& Audio(Platform::Engine& engine) {
  auto& audio = engine.AddSubsystem<Platform::AudioSystem>(engine);
  audio.SetMuted(false);
  audio.PlayMusic(Game::Core::Sounds::kMusic, Game::Core::Sounds::kMusicVolume);
  return audio;
}

// One play by name, the whole table of the game's sounds in turn (voices stolen when all are busy).
void BM_PlayByName(benchmark::State& state) {
  Platform::EngineSettings settings;
  settings.assetsRoot = "assets";
  Platform::Engine engine(std::move(settings));
  Platform::AudioSystem& audio = Audio(engine);
  std::size_t next = 0;
  int64_t allocations = 0, plays = 0;
  for (auto _ : state) {
    const int64_t before = Platform::Bench::AllocationCount();
    audio.Play(Game::Core::Sounds::kAll[next], 0.8f, 1.1f);
    allocations += Platform::Bench::AllocationCount() - before;
    next = (next + 1) % Game::Core::Sounds::kAll.size();
    ++plays;
  }
  state.counters["allocs_per_play"] = static_cast<double>(allocations) / static_cast<double>(plays);
}
BENCHMARK(BM_PlayByName);

// A 60th of a second of output (368 samples) with all sixteen voices and the music playing.
void BM_MixAFrame(benchmark::State& state) {
  Platform::EngineSettings settings;
  settings.assetsRoot = "assets";
  Platform::Engine engine(std::move(settings));
  Platform::AudioSystem& audio = Audio(engine);
  std::array<int16_t, 368> out{};
  int64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    if (audio.mixer().playingVoices() < Platform::AudioMixer::kVoices)
      for (int i = 0; i < Platform::AudioMixer::kVoices; ++i) audio.Play(Game::Core::Sounds::kLift);
    const int64_t before = Platform::Bench::AllocationCount();
    audio.mixer().Mix(out.data(), static_cast<int>(out.size()));
    allocations += Platform::Bench::AllocationCount() - before;
    benchmark::DoNotOptimize(out.data());
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_MixAFrame);

}  // namespace

BENCHMARK_MAIN();
