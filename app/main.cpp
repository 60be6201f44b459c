// The desktop game. A portrait window by default; on tools' demand headless (null renderer,
// simulated clock) or offscreen (a screenshot of the last frame). See --help.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppReport.h"
#include "ContentErrorScreen.h"
#include "flow/GameInstaller.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameHud.h"
#include "platform/app/AppOptions.h"
#include "platform/app/AssetsFolder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioDevice.h"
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
#include "platform/render/NullBackend.h"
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


int Fail(const std::string& message) {
  std::fprintf(stderr, "quiet-contract: %s\n", message.c_str());
  return 2;
}

// --skip-menus: whenever the main menu shows, a tap on its start control, and whenever the bonus
// choice shows, a tap on its first card, fed through the same pointer path a finger takes (press
// in one frame, release in the next).
class MenuSkipper {
 public:
  void Feed(PointerRouter& router) {
    if (_releaseAt) {
      router.Release(*_releaseAt);
      _releaseAt.reset();
      return;
    }
    Game::UI::GameHud* hud = Game::UI::GameHud::instance.Get();
    if (!hud) return;
    RectTransform* target = nullptr;
    if (hud->mainMenu && hud->mainMenu->activeInHierarchy()) {
      Transform* start = hud->mainMenu->transform().Find("Start");
      target = start ? start->sceneObject().GetComponent<RectTransform>() : nullptr;
    } else if (hud->bonusMenu && hud->bonusMenu->activeInHierarchy()) {
      // The cards are the bonus menu's buttons, first card first.
      if (auto* card = hud->bonusMenu->GetComponentInChildren<Button>()) target = card->GetComponent<RectTransform>();
    }
    if (!target) return;
    Rect area = target->ScreenRect();
    Vector2 centre(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    router.Press(centre);
    _releaseAt = centre;
  }

 private:
  std::optional<Vector2> _releaseAt;
};

bool WriteReport(const std::string& path, Engine& engine, const RenderSystem& render, std::string& error) {
  const Json report = BuildAppReport(engine, render);
  std::ofstream out(path, std::ios::trunc);
  out << report.dump(2) << "\n";
  out.close();
  if (!out) {
    error = path + ": cannot write the report";
    return false;
  }
  return true;
}

// The font atlases the build baked, looked for as the assets are: beside the program, in the
// installed layout's share folder, then where this build put them. None found: baked at run time.
void UseBakedFonts() {
  std::vector<std::string> candidates;
  const std::string program = AssetsFolder::ProgramFolder();
  if (!program.empty()) {
    candidates.push_back((std::filesystem::path(program) / "fonts").lexically_normal().string());
    candidates.push_back((std::filesystem::path(program) / ".." / "share" / "quiet-contract" / "fonts").lexically_normal().string());
  }
#ifdef QC_BAKED_FONTS
  candidates.push_back(QC_BAKED_FONTS);
#endif
  for (const std::string& candidate : candidates) {
    std::error_code ignored;
    if (std::filesystem::is_directory(candidate, ignored)) {
      Font::SetBakedFolder(candidate);
      return;
    }
  }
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

  if (options.assets.empty()) {
    const std::vector<std::string> candidates = AssetsFolder::Candidates(AssetsFolder::ProgramFolder(), QC_SOURCE_ASSETS);
    options.assets = AssetsFolder::Find(candidates);
    if (options.assets.empty()) {
      std::string looked;
      for (const std::string& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate;
      return Fail("no assets folder with a build.json (looked in " + looked + "); give one with --assets DIR");
    }
  }

  UseBakedFonts();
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
  Game::RegisterGameComponents(engine.registry());
  Game::AddGameServices(engine);
  // No platform SDK is linked on desktop: the local one answers and logs its calls.
  engine.AddSubsystem<LocalSocialSdk>(engine);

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
    // Headless and offscreen runs keep the null device: no sound card is opened for a tool.
    if (auto* audio = engine.FindSubsystem<AudioSystem>()) audio->SetDevice(std::make_unique<SdlAudioDevice>());
  }

  if (!engine.LoadBuildList()) return Fail(options.assets + "/build.json: cannot be used (see the error above)");
  // A level opened first stores its index in the record and restarts into the game scene, as a
  // level designer opening it on its own expects; --level takes that road.
  const int levels = SceneManager::sceneCountInBuildSettings() - 1;
  if (options.level >= 0 && (options.level < 1 || options.level > levels))
    return Fail("--level " + std::to_string(options.level) + ": the build list has " +
                (levels > 0 ? "levels 1 to " + std::to_string(levels) : std::string("no levels")));
  const int firstScene = options.level >= 1 ? options.level : 0;
  SceneManager::LoadScene(firstScene, LoadSceneMode::Single);
  MenuSkipper skipper;

  PointerRouter router(engine.pointer());
  const int frames = options.frames > 0 ? options.frames : (options.windowed() ? -1 : AppOptions::kHeadlessFrames);
  bool faultShown = false;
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
    if (options.skipMenus) skipper.Feed(router);
    engine.Step();
    if (frame == 0 && !SceneManager::GetSceneByBuildIndex(firstScene))
      return Fail(engine.buildList().scenes[static_cast<std::size_t>(firstScene)] +
                  ": the scene did not load (see the error above)");
    // A level, prefab or controller that fails later (the next level's load) ends a tool run as a
    // bad file at the start does; the window says so on screen.
    if (!engine.contentFault().empty() && !faultShown) {
      if (!window) return Fail(engine.contentFault());
      ShowContentError(engine, engine.contentFault());
      faultShown = true;
    }
  }

  if (!options.screenshot.empty()) {
    if (!render.SaveScreenshot(options.screenshot, error)) return Fail("--screenshot: " + error);
  }
  if (!options.report.empty() && !WriteReport(options.report, engine, render, error))
    return Fail("--report: " + error);
  Haptics::SetDevice(nullptr);
  // A normal quit stores what the game left pending.
  if (!engine.preferences().Save()) return Fail(dataFolder + ": the preferences could not be saved");
  if (options.headless)
    std::printf("Quiet Contract (headless): %d frames, %.2f s of game time, %d scenes loaded\n",
                engine.time().frameCount, engine.time().time, static_cast<int>(engine.loadedScenes().size()));
  return 0;
}
