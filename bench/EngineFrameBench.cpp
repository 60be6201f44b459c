// An engine frame with many behaviours that each have frame and late-frame hooks: the cost per
// behaviour and the allocations of a steady-state frame (which must be none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

namespace {

class Spinner final : public Platform::Behaviour {
 public:
  float angle = 0;

 protected:
  void OnFrame() override { angle += 90.0f * 0.016f; }
  void OnLateFrame() override { benchmark::DoNotOptimize(angle); }
};

void BM_EngineFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Platform::HeadlessRunner runner;
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Bench");
  for (int i = 0; i < count; ++i) {
    // A few levels of nesting, as units with rigs have.
    Platform::SceneObject& unit = scene.CreateObject("Unit");
    Platform::SceneObject& part = scene.CreateObject("Part", &unit.transform());
    (i % 2 == 0 ? unit : part).AddComponent<Spinner>();
  }
  runner.StepFrames(3);  // starts every behaviour and settles the order cache

  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    runner.Step(1.0f / 60.0f);
    allocations += Platform::Bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(frames),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
