// The desktop game. A portrait window by default; on tools' demand headless (null renderer,
// simulated clock) or offscreen (a screenshot of the last frame). See --help.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestScene.h"
#include "enemy/EnemyView.h"
#include "enemy/EnemyVisualizer.h"
#include "flow/GameInstaller.h"
#include "flow/GameModel.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/LevelView.h"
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
#include "platform/render/Camera.h"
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

// "Game::States::GameLoadState" -> "GameLoadState", for the report.
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool WriteReport(const std::string& path, Engine& engine, const RenderSystem& render, bool testScene,
                 std::string& error) {
  Json report = Json::object();
  report["frames"] = engine.time().frameCount;
  report["gameTime"] = engine.time().time;
  report["screen"] = {Screen::width(), Screen::height()};
  report["assets"] = engine.assetsRoot();
  Json scenes = Json::array();
  for (const auto& scene : engine.loadedScenes())
    scenes.push_back({{"buildIndex", scene->buildIndex()}, {"name", scene->name()}});
  report["scenes"] = scenes;
  report["testScene"] = testScene;
  report["renderer"] = {{"backend", const_cast<RenderSystem&>(render).backend().name()},
                        {"drawCalls", render.stats().drawCalls},
                        {"meshes", render.stats().meshesDrawn}};
  if (auto* start = FindFirst<Game::GameStartBehaviour>(); start && start->Context() &&
                                                         start->Context()->Has<Game::States::GameStateManager>()) {
    if (auto* state = start->Context()->Get<Game::States::GameStateManager>().Current())
      report["gameState"] = ShortTypeName(typeid(*state));
  }
  if (engine.dataDir().size() && engine.preferences().HasKey(Game::GameModel::kStoreKey)) {
    std::string unreadable;
    std::optional<Json> record =
        ParseJson(Game::GameModel::kStoreKey, engine.preferences().GetString(Game::GameModel::kStoreKey), unreadable);
    if (record) report["record"] = std::move(*record);
  }
  Game::UI::GameHud* hud = Game::UI::GameHud::instance.Get();
  if (hud) {
    Json shown = Json::array();
    for (Transform* panel : hud->transform().children())
      if (panel->sceneObject().activeInHierarchy()) shown.push_back(panel->sceneObject().name());
    report["hudShown"] = shown;
  }
  // The level being played: the player and every guard still standing.
  if (hud && hud->manager) {
    if (const Game::Player::PlayerController* player = hud->manager->Player()) {
      const Vector2 at = player->Position();
      report["player"] = {{"position", {at.x, at.y}},
                          {"heading", player->View().Rotation()},
                          {"dead", player->IsDied()},
                          {"health", hud->player ? hud->player->Health : 0}};
    }
    report["enemiesLeft"] = hud->manager->EnemiesCount();
  }
  if (Game::LevelView* level = Game::LevelView::instance.Get()) {
    Json guards = Json::array();
    for (const Ref<Game::Enemy::EnemyView>& ref : level->Enemies) {
      // A killed guard's object is gone with him.
      const Game::Enemy::EnemyView* guard = ref.Get();
      if (!guard) continue;
      const Vector2 at = guard->Position();
      const auto* visualizer = guard->GetComponent<EnemyVisualizer>();
      guards.push_back({{"name", guard->sceneObject().name()},
                        {"position", {at.x, at.y}},
                        {"heading", guard->Rotation()},
                        {"alive", guard->alive()},
                        {"seesPlayer", guard->seePlayer()},
                        {"searching", guard->playerEscape()},
                        {"visible", visualizer && visualizer->IsVisible()}});
    }
    report["guards"] = guards;
  }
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
    if (options.skipMenus) skipper.Feed(router);
    engine.Step();
    if (frame == 0 && !SceneManager::GetSceneByBuildIndex(firstScene))
      return Fail(engine.buildList().scenes[static_cast<std::size_t>(firstScene)] +
                  ": the scene did not load (see the error above)");
    if (frame == 0 && firstScene == 0 && !AnySceneHasCamera(engine)) {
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
