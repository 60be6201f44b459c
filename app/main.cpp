// The desktop game. A portrait window by default; on tools' demand headless (null renderer,
// simulated clock) or offscreen (a screenshot of the last frame). See --help.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestScene.h"
#include "core/CoreComponents.h"
#include "flow/FlowComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/app/AppOptions.h"
#include "platform/services/Haptics.h"
#include "platform/app/PausableClock.h"
#include "platform/app/PointerRouter.h"
#include "platform/app/PointerScript.h"
#include "platform/app/SdlHaptics.h"
#include "platform/app/SdlWindow.h"
#include "platform/app/UserDataFolder.h"
#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/EglOffscreenTarget.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Clock.h"

using namespace Platform;

namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
constexpr int64_t kToolWallClockMs = 1767225600000;

// ---- Component types the scene files may name -------------------------------------------------
// Every module's register function is called here, once, before any scene loads. Add new modules'
// functions to this list. (The UI's types come with UiSystem::Install below.)
void RegisterComponentTypes(ComponentRegistry& registry) {
  RegisterRenderComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterAnimationComponents(registry);
  Game::RegisterCoreComponents(registry);
  Game::RegisterFlowComponents(registry);
}

// ---- Engine services that take part in the frame ----------------------------------------------
// The renderer is added by main, as its backend depends on the mode.
void AddEngineServices(Engine& engine) {
  engine.AddSubsystem<PhysicsWorld>(engine);
  engine.AddSubsystem<AnimationSystem>();
  engine.AddSubsystem<NavigationSystem>();
  engine.AddSubsystem<TweenSystem>(engine);
  UiSystem::Install(engine);
}
// -------------------------------------------------------------------------------------------------

int Fail(const std::string& message) {
  std::fprintf(stderr, "quiet_contract: %s\n", message.c_str());
  return 2;
}

bool HasCamera(SceneObject& object) {
  if (object.GetComponent<Camera>()) return true;
  for (Transform* child : object.transform().children())
    if (HasCamera(child->sceneObject())) return true;
  return false;
}

bool AnySceneHasCamera(Engine& engine) {
  for (SceneObject* root : engine.keptAcrossScenes().rootObjects())
    if (HasCamera(*root)) return true;
  for (const auto& scene : engine.loadedScenes())
    for (SceneObject* root : scene->rootObjects())
      if (HasCamera(*root)) return true;
  return false;
}

bool WriteReport(const std::string& path, Engine& engine, const RenderSystem& render, bool testScene,
                 std::string& error) {
  Json report = Json::object();
  report["frames"] = engine.time().frameCount;
  report["gameTime"] = engine.time().time;
  report["screen"] = {Screen::width(), Screen::height()};
  Json scenes = Json::array();
  for (const auto& scene : engine.loadedScenes())
    scenes.push_back({{"buildIndex", scene->buildIndex()}, {"name", scene->name()}});
  report["scenes"] = scenes;
  report["testScene"] = testScene;
  report["renderer"] = {{"backend", const_cast<RenderSystem&>(render).backend().name()},
                        {"drawCalls", render.stats().drawCalls},
                        {"meshes", render.stats().meshesDrawn}};
  // The game state, the player, the guards, the stored record and the HUD panels join this report
  // as their parts are built.
  std::ofstream out(path, std::ios::trunc);
  out << report.dump(2) << "\n";
  out.close();
  if (!out) {
    error = path + ": cannot write the report";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  std::string error;
  if (!AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) return Fail(error);
  if (options.help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  if (options.level >= 0)
    return Fail("--level: the stored progress record is not part of this build yet, so its level cannot be set");

  std::optional<PointerScript> script;
  if (!options.inputFile.empty()) {
    script = PointerScript::Load(options.inputFile, error);
    if (!script) return Fail(error);
  }
  std::string dataFolder;
  if (!UserDataFolder::Resolve(options.dataDir, dataFolder, error)) return Fail(error);

  // The screen: the window's drawable, the screenshot's size, or the script's screen headless.
  if (options.headless && options.screenshot.empty() && script)
    Screen::SetSize(script->screenWidth(), script->screenHeight());
  else
    Screen::SetSize(options.width, options.height);

  EngineSettings settings;
  settings.assetsRoot = options.assets;
  settings.seed = options.seed;
  settings.dataDir = dataFolder;
  SimulatedClock* simulated = nullptr;
  PausableClock* pausable = nullptr;
  if (options.windowed()) {
    auto clock = std::make_unique<PausableClock>();
    pausable = clock.get();
    settings.clock = std::move(clock);
  } else {
    auto clock = std::make_unique<SimulatedClock>();
    simulated = clock.get();
    settings.clock = std::move(clock);
    // Tool runs repeat exactly: calendar time stands still (2026-01-01 00:00 UTC).
    settings.wallClock = std::make_unique<FixedWallClock>(kToolWallClockMs);
  }
  Engine engine(std::move(settings));
  RegisterComponentTypes(engine.registry());
  AddEngineServices(engine);

  SdlWindow* window = nullptr;
  std::unique_ptr<RenderBackend> backend;
  if (options.windowed()) {
    auto created = SdlWindow::Create("Quiet Contract", options.width, options.height, error);
    if (!created) return Fail(error);
    // Without a display SDL falls back to a window nobody can see; that is only wanted on request.
    std::string driver = created->videoDriver() ? created->videoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
      return Fail("no display to open a window on; run with --headless, or --screenshot FILE for a picture");
    window = created.get();
    auto gl = GlBackend::Create(std::move(created), error);
    if (!gl) return Fail(error);
    backend = std::move(gl);
  } else if (!options.screenshot.empty()) {
    auto target = EglOffscreenTarget::Create(options.width, options.height, error);
    if (!target) return Fail("--screenshot: " + error);
    auto gl = GlBackend::Create(std::move(target), error);
    if (!gl) return Fail("--screenshot: " + error);
    backend = std::move(gl);
  } else {
    backend = std::make_unique<NullBackend>();
  }
  RenderSystem& render = engine.AddSubsystem<RenderSystem>(engine, std::move(backend));

  std::unique_ptr<SdlHaptics> haptics;
  if (window) {
    haptics = std::make_unique<SdlHaptics>();
    Haptics::SetDevice(haptics.get());
  }

  if (!engine.LoadBuildList()) return Fail(options.assets + "/build.json: cannot be used (see the error above)");
  SceneManager::LoadScene(0, LoadSceneMode::Single);

  PointerRouter router(engine.pointer());
  const int frames = options.frames > 0 ? options.frames : (options.windowed() ? -1 : AppOptions::kHeadlessFrames);
  bool testScene = false;
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    router.BeginFrame();
    if (window) {
      window->PumpEvents(script ? nullptr : &router, haptics.get());
      if (window->quitRequested()) break;
      if (!window->visible()) {
        // Minimised or hidden: no frames, and the clock does not count the pause.
        pausable->Pause();
        window->WaitForEvents();
        --frame;
        continue;
      }
      pausable->Resume();
      int width = 0, height = 0;
      window->DrawableSize(width, height);
      Screen::SetSize(width, height);
      if (script) script->FeedUntil(pausable->Now(), router, width, height);
    } else {
      if (script) script->FeedUntil(simulated->Now() + kHeadlessFrameSeconds, router, Screen::width(), Screen::height());
      simulated->Advance(kHeadlessFrameSeconds);
    }
    engine.Step();
    if (frame == 0 && !SceneManager::GetSceneByBuildIndex(0))
      return Fail(engine.buildList().scenes[0] + ": the game scene did not load (see the error above)");
    if (frame == 0 && !AnySceneHasCamera(engine)) {
      // Until the game scene brings its own camera, show the test scene.
      BuildTestScene(engine);
      testScene = true;
    }
  }

  if (!options.screenshot.empty()) {
    if (!render.SaveScreenshot(options.screenshot, error)) return Fail("--screenshot: " + error);
  }
  if (!options.report.empty() && !WriteReport(options.report, engine, render, testScene, error))
    return Fail("--report: " + error);
  Haptics::SetDevice(nullptr);
  // A normal quit stores what the game left pending.
  if (!engine.preferences().Save()) return Fail(dataFolder + ": the preferences could not be saved");
  if (options.headless)
    std::printf("Quiet Contract (headless): %d frames, %.2f s of game time, %d scenes loaded\n",
                engine.time().frameCount, engine.time().time, static_cast<int>(engine.loadedScenes().size()));
  return 0;
}
