// Start-up as the app does it, from an engine made to the first frame drawn with the first level
// loaded: headless (null renderer) for a new game and with `--level 1`, and offscreen at 540 x 960
// through Mesa's OpenGL (the window's first frame a player could touch). Every start runs in a
// child process of its own, so nothing the first start cached (fonts, textures, files) helps the
// next (the font atlases the build baked are read as the app run from the build tree reads them);
// the child times itself and reports back through a pipe. `gl_context_ms` is what making
// the offscreen context and the GL backend costs alone; `BM_OffscreenMesaAlone_540x960` is Mesa's
// floor under any game: that context and backend, one cleared frame and its pixels read back.
// Mesa keeps the shaders it compiled in an on-disk cache; each offscreen start here gets an empty
// cache of its own (a first start on a phone or a fresh install), and the `_WarmShaderCache` runs
// share one that an untimed start filled first (every later start of the same build).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameInstaller.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/NullBackend.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/EglOffscreenTarget.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Clock.h"
#include "platform/ui/Font.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr int kFramesTraced = 3;
// In place of a level: Mesa's own starts without the game.
constexpr int kMesaAlone = -1;
constexpr int kMesaFloor = -2;

struct Result {
  double firstFrameMs = -1;  // -1: the start failed
  double contextMs = 0;
  int frames = 0;
  // Where the offscreen start's time went, by phase (ms). Mesa's share is what its calls take:
  // the context, the backend's set-up, and each frame's calls (drawing, resolve, read-back).
  double engineMs = 0;       // the engine and the game's services, before any GL
  double eglMs = 0;          // the EGL display, context, framebuffers and resolve program
  double backendMs = 0;      // the GL backend's programs and buffers
  double buildListMs = 0;
  double stepMs[kFramesTraced] = {};     // each frame's whole step, rendering included
  double glCallsMs[kFramesTraced] = {};  // of which inside the backend's calls
  double rasterMs[kFramesTraced] = {};   // of which waiting for the frame's drawing (`finish`)
  double readBackMs = 0;  // the last frame's multisample resolve and its pixels read back
  int shaderCacheFiles = 0;  // what an empty shader cache held after the start: its compiled states
};

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The GL backend, with the time its calls take kept per frame. The backend issues a frame's GL
// calls when the frame ends, and Mesa compiles each pipeline state inside the first draw that
// needs it, so a frame's compiling shows in its `gl_ms`. With `finish` each frame's drawing is
// waited for once it is issued (`raster_ms`; it runs on Mesa's own threads otherwise and shows up
// in whatever waits for it next).
class TimedBackend final : public RenderBackend {
 public:
  TimedBackend(std::unique_ptr<RenderBackend> gl, Result& result, bool finish)
      : _gl(std::move(gl)), _result(result), _finish(finish) {}
  const char* name() const override { return _gl->name(); }
  bool BeginFrame(int& width, int& height) override {
    ++_frame;
    return Timed([&] { return _gl->BeginFrame(width, height); });
  }
  void BeginCamera(const CameraSetup& camera) override { Timed([&] { _gl->BeginCamera(camera); }); }
  void DrawMesh(const MeshDraw& draw) override { Timed([&] { _gl->DrawMesh(draw); }); }
  void DrawQuads(const QuadDraw& draw) override { Timed([&] { _gl->DrawQuads(draw); }); }
  void BeginOverlay(int width, int height) override { Timed([&] { _gl->BeginOverlay(width, height); }); }
  void EndFrame() override {
    Timed([&] { _gl->EndFrame(); });
    if (!_finish) return;
    const Clock::time_point start = Clock::now();
    Timed([] { glFinish(); });
    Add(_result.rasterMs, Since(start));
  }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    return _gl->ReadPixels(rgba, width, height);
  }

 private:
  template <typename Call>
  auto Timed(Call&& call) -> decltype(call()) {
    struct Add {
      TimedBackend& self;
      Clock::time_point start = Clock::now();
      ~Add() { self.Add(self._result.glCallsMs, Since(start)); }
    } add{*this};
    return call();
  }
  void Add(double (&perFrame)[kFramesTraced], double ms) {
    if (_frame >= 1 && _frame <= kFramesTraced) perFrame[_frame - 1] += ms;
  }

  std::unique_ptr<RenderBackend> _gl;
  Result& _result;
  bool _finish;
  int _frame = 0;
};

// The offscreen context at the phone size the start-up is measured at, with the GL backend on it.
std::unique_ptr<GlBackend> OffscreenGl(Result& result) {
  std::string error;
  Clock::time_point start = Clock::now();
  auto target = EglOffscreenTarget::Create(540, 960, error);
  result.eglMs = Since(start);
  start = Clock::now();
  auto gl = target ? GlBackend::Create(std::move(target), error) : nullptr;
  result.backendMs = Since(start);
  if (!gl) std::fprintf(stderr, "StartupBench: %s\n", error.c_str());
  return gl;
}

// The finished frame's pixels, read back: an offscreen frame is done only once they are here.
bool ReadBack(RenderBackend& backend, Result& result) {
  const Clock::time_point start = Clock::now();
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  const bool read = backend.ReadPixels(pixels, width, height);
  result.readBackMs = Since(start);
  return read;
}

// The offscreen context and the GL backend, then one frame of what `draw` draws, read back so that
// it is done.
template <typename Draw>
Result MesaFrame(bool finish, Draw draw) {
  Result result;
  const Clock::time_point start = Clock::now();
  auto gl = OffscreenGl(result);
  if (!gl) return result;
  result.contextMs = Since(start);
  TimedBackend timed(std::move(gl), result, finish);
  int width = 540, height = 960;
  if (!timed.BeginFrame(width, height)) return result;
  draw(timed, width, height);
  timed.EndFrame();
  if (!ReadBack(timed, result)) return result;
  result.frames = 1;
  result.firstFrameMs = Since(start);
  return result;
}

// One cleared frame.
Result MesaAlone(bool finish) {
  return MesaFrame(finish, [](TimedBackend& timed, int width, int height) {
    CameraSetup clear;
    clear.width = width;
    clear.height = height;
    clear.background = Color(0.1f, 0.2f, 0.3f, 1);
    timed.BeginCamera(clear);
  });
}

// Mesa's floor for the frame the game starts with: the context and backend, then one frame with
// one small draw in each pipeline state the game's first frame uses (opaque and transparent
// meshes, depth-tested quads, overlay quads), under the closed fade's cover as the game's first
// frame is, resolved and read back. What the game's start costs beyond this is its own.
Result MesaFloor(bool finish) {
  // Outside the drawing: the backend reads a draw's material when the frame ends.
  const Material opaque(Color::White());
  const Material transparent(Color(1, 1, 1, 0.5f), false, true);
  return MesaFrame(finish, [&opaque, &transparent](TimedBackend& timed, int width, int height) {
    CameraSetup camera;
    camera.width = width;
    camera.height = height;
    camera.projection = Camera::Perspective(60, static_cast<float>(width) / static_cast<float>(height), 0.3f, 100);
    camera.view = Matrix4x4::TRS({0, 0, 10}, Quaternion::Identity(), Vector3::One());
    camera.viewProjection = camera.projection * camera.view;
    timed.BeginCamera(camera);
    for (const Material* material : {&opaque, &transparent}) {
      MeshDraw draw;
      draw.mesh = PrimitiveMesh::Shared(PrimitiveType::Quad).get();
      draw.material = material;
      draw.modelViewProjection = camera.viewProjection * draw.model;
      timed.DrawMesh(draw);
    }
    auto quad = [](float x0, float y0, float x1, float y1, float u, float v, float z) {
      const uint32_t white = QuadVertex::Pack(Color::White());
      return std::vector<QuadVertex>{{{x0, y0, z}, {0, 0}, white}, {{x1, y0, z}, {u, 0}, white},
                                     {{x1, y1, z}, {u, v}, white}, {{x0, y1, z}, {0, v}, white}};
    };
    const std::vector<QuadVertex> world = quad(-1, -1, 1, 1, 1, 1, 0);
    QuadDraw quads;
    quads.vertices = world.data();
    quads.quadCount = 1;
    quads.texture = TextureLibrary::Get("blob").get();
    timed.DrawQuads(quads);
    timed.BeginOverlay(width, height);
    const std::vector<QuadVertex> mark = quad(10, 10, 50, 50, 1, 1, 0);
    quads.vertices = mark.data();
    quads.texture = TextureLibrary::Get("circle").get();
    quads.overlay = true;
    timed.DrawQuads(quads);
    const std::vector<QuadVertex> cover = quad(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 0);
    quads.vertices = cover.data();
    quads.texture = TextureLibrary::Get("transition").get();
    timed.DrawQuads(quads);
  });
}

// The app's start-up up to the first frame drawn with the level scene loaded (level -1: Mesa
// alone), and offscreen its pixels read back.
Result StartOnce(bool offscreen, int level, const std::string& data, bool finish) {
  if (level == kMesaAlone) return MesaAlone(finish);
  if (level == kMesaFloor) return MesaFloor(finish);
  Result result;
  Clock::time_point start = Clock::now();
#ifdef QC_BAKED_FONTS
  // The atlases the build baked, as the app run from the build tree finds them.
  Font::SetBakedFolder(QC_BAKED_FONTS);
#endif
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
  result.engineMs = Since(start);
  std::unique_ptr<RenderBackend> backend;
  if (offscreen) {
    const Clock::time_point context = Clock::now();
    auto gl = OffscreenGl(result);
    if (!gl) return result;
    backend = std::make_unique<TimedBackend>(std::move(gl), result, finish);
    result.contextMs = Since(context);
  } else {
    backend = std::make_unique<NullBackend>();
  }
  RenderSystem& render = engine.AddSubsystem<RenderSystem>(engine, std::move(backend));
  const Clock::time_point buildList = Clock::now();
  if (!engine.LoadBuildList()) return result;
  result.buildListMs = Since(buildList);
  SceneManager::LoadScene(level, LoadSceneMode::Single);
  for (int frame = 0; frame < 600; ++frame) {
    simulated->Advance(1.0 / 60);
    const Clock::time_point step = Clock::now();
    engine.Step();
    if (frame < kFramesTraced) result.stepMs[frame] = Since(step);
    const Scene* scene = SceneManager::GetSceneByBuildIndex(1);
    if (scene && scene->live() && SceneManager::GetSceneByBuildIndex(0)) {
      if (offscreen && !ReadBack(render.backend(), result)) return result;
      result.frames = frame + 1;
      result.firstFrameMs = Since(start);
      break;
    }
  }
  return result;
}

Result StartInChild(bool offscreen, int level, const std::string& shaderCache = {}, bool finish = false) {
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
    const Result result = StartOnce(offscreen, level, data, finish);
    if (write(pipeEnds[1], &result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  Result result;
  if (read(pipeEnds[0], &result, sizeof result) != sizeof result) result.firstFrameMs = -1;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (shaderCache.empty()) {
    // Counted once the child is gone, so that every entry it wrote is there.
    for (std::filesystem::recursive_directory_iterator at(data + "/mesa-shader-cache", ignored), end; at != end;
         at.increment(ignored))
      result.shaderCacheFiles += at->is_regular_file(ignored) && at->path().filename() != "index";
  }
  std::filesystem::remove_all(data, ignored);
  return result;
}

// Medians over the iterations of each phase, as counters: the account of an offscreen start.
void Measure(benchmark::State& state, bool offscreen, int level, bool warmShaderCache = false, bool finish = false) {
  std::vector<Result> results;
  std::string shaderCache;
  std::error_code ignored;
  if (warmShaderCache) {
    shaderCache = (std::filesystem::temp_directory_path() / ("qc-startup-bench-shaders-" + std::to_string(getpid())))
                      .string();
    std::filesystem::remove_all(shaderCache, ignored);
    StartInChild(offscreen, level, shaderCache);
  }
  for (auto _ : state) {
    const Result result = StartInChild(offscreen, level, shaderCache, finish);
    if (result.firstFrameMs < 0) {
      state.SkipWithError("the start failed (see the error above)");
      return;
    }
    state.SetIterationTime(result.firstFrameMs / 1000);
    results.push_back(result);
  }
  if (warmShaderCache) std::filesystem::remove_all(shaderCache, ignored);
  auto median = [&](auto field) {
    std::vector<double> values;
    for (const Result& r : results) values.push_back(static_cast<double>(field(r)));
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
  };
  const int frames = results.empty() ? 0 : results.back().frames;
  state.counters["frames"] = frames;
  if (!offscreen) return;
  state.counters["gl_context_ms"] = median([](const Result& r) { return r.contextMs; });
  state.counters["egl_ms"] = median([](const Result& r) { return r.eglMs; });
  state.counters["backend_ms"] = median([](const Result& r) { return r.backendMs; });
  state.counters["read_back_ms"] = median([](const Result& r) { return r.readBackMs; });
  // With an empty cache of its own, the pipeline states the start compiled; the floor for the
  // game's first frame should compile as many as the game's start.
  if (!warmShaderCache) state.counters["shader_cache_files"] = median([](const Result& r) { return r.shaderCacheFiles; });
  if (level == kMesaAlone || level == kMesaFloor) return;
  state.counters["engine_ms"] = median([](const Result& r) { return r.engineMs; });
  state.counters["build_list_ms"] = median([](const Result& r) { return r.buildListMs; });
  for (int f = 0; f < std::min(frames, kFramesTraced); ++f) {
    const std::string at = "f" + std::to_string(f + 1) + "_";
    state.counters[at + "step_ms"] = median([f](const Result& r) { return r.stepMs[f]; });
    state.counters[at + "ours_ms"] = median([f](const Result& r) { return r.stepMs[f] - r.glCallsMs[f]; });
    state.counters[at + "gl_ms"] = median([f](const Result& r) { return r.glCallsMs[f]; });
    if (finish) state.counters[at + "raster_ms"] = median([f](const Result& r) { return r.rasterMs[f]; });
  }
}

void BM_HeadlessFirstLevelFrame_NewGame(benchmark::State& state) { Measure(state, false, 0); }
void BM_HeadlessFirstLevelFrame_Level1(benchmark::State& state) { Measure(state, false, 1); }
void BM_OffscreenFirstFrame_540x960(benchmark::State& state) { Measure(state, true, 0); }
void BM_OffscreenMesaAlone_540x960(benchmark::State& state) { Measure(state, true, kMesaAlone); }
void BM_OffscreenMesaFloor_540x960(benchmark::State& state) { Measure(state, true, kMesaFloor); }
void BM_OffscreenFirstFrame_540x960_WarmShaderCache(benchmark::State& state) { Measure(state, true, 0, true); }
void BM_OffscreenMesaAlone_540x960_WarmShaderCache(benchmark::State& state) { Measure(state, true, kMesaAlone, true); }
void BM_OffscreenMesaFloor_540x960_WarmShaderCache(benchmark::State& state) { Measure(state, true, kMesaFloor, true); }
// The same starts, with each frame's drawing waited for as soon as it is issued, so that the
// account tells issuing (and compiling) apart from drawing.
void BM_OffscreenFirstFrame_540x960_Account(benchmark::State& state) { Measure(state, true, 0, false, true); }
void BM_OffscreenFirstFrame_540x960_WarmShaderCache_Account(benchmark::State& state) { Measure(state, true, 0, true, true); }

BENCHMARK(BM_HeadlessFirstLevelFrame_NewGame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFirstLevelFrame_Level1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaAlone_540x960)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaFloor_540x960)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960_WarmShaderCache)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaAlone_540x960_WarmShaderCache)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMesaFloor_540x960_WarmShaderCache)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960_Account)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFirstFrame_540x960_WarmShaderCache_Account)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
