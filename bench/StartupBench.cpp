// Start-up as the app does it, from an engine made to the first frame drawn with the first level
// loaded: headless (null renderer) for a new game and with `--level 1`, and offscreen at 540 x 960
// through Mesa's OpenGL (the window's first frame a player could touch). Every start runs in a
// child process of its own, so nothing the first start cached (fonts, textures, files) helps the
// next; the child times itself and reports back through a pipe. `gl_context_ms` is what making
// the offscreen context and the GL backend costs alone; `BM_OffscreenMesaAlone_540x960` is Mesa's
// floor under any game: that context and backend, one cleared frame and its pixels read back.
// Mesa keeps the shaders it compiled in an on-disk cache; each offscreen start here gets an empty
// cache of its own (a first start on a phone or a fresh install), and the `_WarmShaderCache` runs
// share one that an untimed start filled first (every later start of the same build).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameInstaller.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/EglOffscreenTarget.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Clock.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

struct Result {
  double firstFrameMs = -1;  // -1: the start failed
  double contextMs = 0;
  int frames = 0;
};

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The offscreen context at the phone size the start-up is measured at, with the GL backend on it.
auto OffscreenGl() {
  std::string error;
  auto target = EglOffscreenTarget::Create(540, 960, error);
  auto gl = target ? GlBackend::Create(std::move(target), error) : nullptr;
  if (!gl) std::fprintf(stderr, "StartupBench: %s\n", error.c_str());
  return gl;
}

// The offscreen context and the GL backend, then one cleared frame, read back so that it is done.
Result MesaAlone() {
  Result result;
  const Clock::time_point start = Clock::now();
  auto gl = OffscreenGl();
  if (!gl) return result;
  result.contextMs = Since(start);
  int width = 540, height = 960;
  if (!gl->BeginFrame(width, height)) return result;
  CameraSetup clear;
  clear.width = width;
  clear.height = height;
  clear.background = Color(0.1f, 0.2f, 0.3f, 1);
  gl->BeginCamera(clear);
  gl->EndFrame();
  std::vector<uint8_t> pixels;
  if (!gl->ReadPixels(pixels, width, height)) return result;
  result.frames = 1;
  result.firstFrameMs = Since(start);
  return result;
}

// The app's start-up up to the first frame drawn with the level scene loaded (level -1: Mesa alone).
Result StartOnce(bool offscreen, int level, const std::string& data) {
  if (level < 0) return MesaAlone();
  Result result;
  const Clock::time_point start = Clock::now();
  Screen::SetSize(540, 960);
  EngineSettings settings;
  settings.assetsRoot = "assets";
  settings.dataDir = data;
  auto clock = std::make_unique<SimulatedClock>();
  SimulatedClock* simulated = clock.get();
  settings.clock = std::move(clock);
  settings.wallClock = std::make_unique<FixedWallClock>(1767225600000);
  Engine engine(std::move(settings));
  Game::RegisterGameComponents(engine.registry());
  Game::AddGameServices(engine);
  engine.AddSubsystem<LocalSocialSdk>(engine);
  std::unique_ptr<RenderBackend> backend;
  if (offscreen) {
    const Clock::time_point context = Clock::now();
    auto gl = OffscreenGl();
    if (!gl) return result;
    backend = std::move(gl);
    result.contextMs = Since(context);
  } else {
    backend = std::make_unique<NullBackend>();
  }
  engine.AddSubsystem<RenderSystem>(engine, std::move(backend));
  if (!engine.LoadBuildList()) return result;
  SceneManager::LoadScene(level, LoadSceneMode::Single);
  for (int frame = 0; frame < 600; ++frame) {
    simulated->Advance(1.0 / 60);
    engine.Step();
    const Scene* scene = SceneManager::GetSceneByBuildIndex(1);
    if (scene && scene->live() && SceneManager::GetSceneByBuildIndex(0)) {
      result.frames = frame + 1;
      result.firstFrameMs = Since(start);
      break;
    }
  }
  return result;
}

Result StartInChild(bool offscreen, int level, const std::string& shaderCache = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::abort();
  static int runs = 0;
  const std::string data =
      (std::filesystem::temp_directory_path() / ("qc-startup-bench-" + std::to_string(getpid()) + "-" + std::to_string(++runs)))
          .string();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  std::filesystem::create_directories(data);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    // Set for the benchmark's own child, before Mesa starts: the game leaves Mesa's settings alone.
    const std::string cache = shaderCache.empty() ? data + "/mesa-shader-cache" : shaderCache;
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
    const Result result = StartOnce(offscreen, level, data);
    if (write(pipeEnds[1], &result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  Result result;
  if (read(pipeEnds[0], &result, sizeof result) != sizeof result) result.firstFrameMs = -1;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(data, ignored);
  return result;
}

void Measure(benchmark::State& state, bool offscreen, int level, bool warmShaderCache = false) {
  double context = 0;
  int frames = 0;
  std::string shaderCache;
  std::error_code ignored;
  if (warmShaderCache) {
    shaderCache = (std::filesystem::temp_directory_path() / ("qc-startup-bench-shaders-" + std::to_string(getpid())))
                      .string();
    std::filesystem::remove_all(shaderCache, ignored);
    StartInChild(offscreen, level, shaderCache);
  }
  for (auto _ : state) {
    const Result result = StartInChild(offscreen, level, shaderCache);
    if (result.firstFrameMs < 0) {
      state.SkipWithError("the start failed (see the error above)");
      return;
    }
    state.SetIterationTime(result.firstFrameMs / 1000);
    context += result.contextMs;
    frames = result.frames;
  }
  if (warmShaderCache) std::filesystem::remove_all(shaderCache, ignored);
  state.counters["frames"] = frames;
  if (offscreen) state.counters["gl_context_ms"] = context / static_cast<double>(state.iterations());
}

void BM_HeadlessFirstLevelFrame_NewGame(benchmark::State& state) { Measure(state, false, 0); }
void BM_HeadlessFirstLevelFrame_Level1(benchmark::State& state) { Measure(state, false, 1); }
void BM_OffscreenFirstFrame_540x960(benchmark::State& state) { Measure(state, true, 0); }
void BM_OffscreenMesaAlone_540x960(benchmark::State& state) { Measure(state, true, -1); }
void BM_OffscreenFirstFrame_540x960_WarmShaderCache(benchmark::State& state) { Measure(state, true, 0, true); }
void BM_OffscreenMesaAlone_540x960_WarmShaderCache(benchmark::State& state) { Measure(state, true, -1, true); }

BENCHMARK(BM_HeadlessFirstLevelFrame_NewGame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFirstLevelFrame_Level1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaAlone_540x960)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960_WarmShaderCache)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaAlone_540x960_WarmShaderCache)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
