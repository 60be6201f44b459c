// A frame of a busy level on the offscreen GL renderer: 200 lit meshes, 50 particle systems and the
// full in-level HUD at 540 x 960. Reports the time per frame (the GPU work included: each frame
// ends with glFinish), the draw calls per frame and the allocations of a steady frame (none). The
// same frame on the null renderer gives the renderer's own CPU cost.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchHud.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/EglOffscreenTarget.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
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

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void BuildLevel(Scene& scene) {
  SceneObject& rig = scene.CreateObject("Camera");
  rig.transform().SetPosition({0, 12, -8});
  rig.transform().SetEulerAngles({55, 0, 0});
  Camera& camera = rig.AddComponent<Camera>();
  camera.fieldOfView = 50;
  camera.isMain = true;
  scene.CreateObject("Sun").AddComponent<Light>();
  const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                  PrimitiveType::Cylinder};
  const Color colors[] = {{0.9f, 0.6f, 0.3f}, {0.3f, 0.5f, 0.7f}, {0.2f, 0.25f, 0.4f}, {0.85f, 0.85f, 0.8f}};
  // 200 lit meshes on a 20 x 10 grid, all in view.
  for (int i = 0; i < 200; ++i) {
    SceneObject& object = scene.CreateObject("Prop");
    object.transform().SetPosition(
        {(static_cast<float>(i % 10) - 4.5f) * 0.75f, 0.3f, static_cast<float>(i / 10) * 0.6f - 4});
    object.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    object.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Shared(shapes[i % 4]));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(colors[i % 4], true));
    if (i % 4 == 2) object.AddComponent<BlobShadow>();
  }
  // 50 looping effects, about 20 particles each at any time.
  for (int i = 0; i < 50; ++i) {
    SceneObject& effect = scene.CreateObject("Effect");
    effect.transform().SetPosition({static_cast<float>(i % 10) - 4.5f, 1.0f, static_cast<float>(i / 10) * 3.0f - 5});
    auto& particles = effect.AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.rate = 30;
    particles.startLifetime = 0.7f;
    particles.startColor = Color(0.6f, 0.05f, 0.05f);
    particles.colorOverLifetime = Color(1, 1, 1, 0);
    particles.Play();
  }
}

std::unique_ptr<RenderBackend> MakeBackend(bool gl, std::string& error) {
  if (!gl) return std::make_unique<NullBackend>();
  auto target = EglOffscreenTarget::Create(kWidth, kHeight, error);
  if (!target) return nullptr;
  return GlBackend::Create(std::move(target), error);
}

void BM_RenderFrame(benchmark::State& state) {
  const bool gl = state.range(0) != 0;
  Screen::SetSize(kWidth, kHeight);
  HeadlessRunner runner;
  std::string error;
  auto backend = MakeBackend(gl, error);
  if (!backend) {
    state.SkipWithError(("no offscreen OpenGL ES 3 context: " + error).c_str());
    return;
  }
  RenderSystem& render = runner.engine().AddSubsystem<RenderSystem>(runner.engine(), std::move(backend));
  UiSystem::Install(runner.engine());
  Scene& scene = runner.engine().CreateEmptyScene("Level");
  BuildLevel(scene);
  Bench::BuildHud(scene);
  runner.StepFrames(120);  // particles reach their steady count; atlases, uploads and caches settle
  if (gl) glFinish();

  int64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    runner.Step(1.0f / 60.0f);
    allocations += Platform::Bench::AllocationCount() - before;
    if (gl) glFinish();
    ++frames;
  }
  state.SetLabel(gl ? "OpenGL ES offscreen" : "null");
  state.counters["draw_calls"] = render.stats().drawCalls;
  state.counters["meshes"] = render.stats().meshesDrawn;
  state.counters["quads"] = render.stats().quads;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
