// A frame of the in-game HUD: laying out the canvas, following the pointer over the buttons and
// filling the draw list the renderer reads. Reports the quads drawn and the allocations of a
// steady frame (which must be none). `BM_HudFrame` fills the list every frame;
// `BM_HudFrameAsRendered` asks for it as the renderer does, only when the UI's draw version moved.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "BenchHud.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiDrawList.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

void BM_HudFrame(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  HeadlessRunner runner;
  UiSystem& ui = UiSystem::Install(runner.engine());
  Bench::BuildHud(runner.engine().CreateEmptyScene("Hud"));
  UiDrawList list;
  // A finger held on the screen, as while steering.
  runner.SetPointer(true, {540, 500});
  for (int i = 0; i < 3; ++i) {  // bakes the atlases and settles every cache
    runner.Step();
    list.Clear();
    ui.BuildUiDrawList(list, 1080, 1920);
  }

  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    runner.Step(1.0f / 60.0f);
    list.Clear();
    ui.BuildUiDrawList(list, 1080, 1920);
    allocations += Platform::Bench::AllocationCount() - before;
    ++frames;
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["quads"] = static_cast<double>(list.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrameAsRendered(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  HeadlessRunner runner;
  UiSystem& ui = UiSystem::Install(runner.engine());
  Bench::BuildHud(runner.engine().CreateEmptyScene("Hud"));
  UiDrawList list;
  uint64_t drawn = 0;
  auto frame = [&] {
    runner.Step(1.0f / 60.0f);
    const uint64_t version = ui.UiDrawVersion();
    if (version == drawn) return;
    drawn = version;
    list.Clear();
    ui.BuildUiDrawList(list, 1080, 1920);
  };
  runner.SetPointer(true, {540, 500});
  for (int i = 0; i < 3; ++i) frame();

  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    frame();
    allocations += Platform::Bench::AllocationCount() - before;
    ++frames;
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["quads"] = static_cast<double>(list.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_HudFrameAsRendered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
