// The game in the browser: the desktop game's engine and scenes in a canvas that fills the page,
// one engine frame per animation frame. The user data folder lives in browser storage; the page
// being hidden pauses the game through the SDK, as the phone platforms' own SDKs do.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AppReport.h"
#include "flow/GameInstaller.h"
#include "platform/app/PausableClock.h"
#include "platform/app/PointerRouter.h"
#include "platform/app/SdlWindow.h"
#include "platform/app/web/WebDevice.h"
#include "platform/app/web/WebPage.h"
#include "platform/app/web/WebSocialSdk.h"
#include "platform/app/web/WebStorage.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/Reachability.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/GameHud.h"

using namespace Platform;

namespace {

// Where the packed assets and the browser-backed user data folder are in emscripten's files.
constexpr const char* kAssets = "/assets";
constexpr const char* kUserData = "/userdata/";

struct WebGame {
  std::unique_ptr<Engine> engine;
  PausableClock* clock = nullptr;
  SdlWindow* window = nullptr;
  RenderSystem* render = nullptr;
  WebSocialSdk* sdk = nullptr;
  std::unique_ptr<PointerRouter> router;
  WebHaptics haptics;
  std::string report;
  bool interactive = false;  // a frame has shown a control that takes taps
};

WebGame* game = nullptr;

void Fail(const std::string& message) {
  Log::Error("quiet-contract (web): " + message);
  EM_ASM({ if (Module["onFailure"]) Module["onFailure"](UTF8ToString($0)); }, message.c_str());
}

void PageShown(bool shown) {
  if (!game) return;
  if (shown) {
    game->clock->Resume();
  } else {
    game->clock->Pause();
    // What the game changed must be in browser storage before the tab may be closed.
    game->engine->preferences().Save();
    WebStorage::Sync();
  }
  game->sdk->PageShown(shown);
}

void PageLeaving() {
  if (!game) return;
  game->engine->preferences().Save();
  WebStorage::Sync();
}

// The control a player acts on first: the main menu's start control, or on a new contract the
// bonus choice's first card. Null while neither shows.
RectTransform* FirstControl(const char*& name) {
  Game::UI::GameHud* hud = Game::UI::GameHud::instance.Get();
  if (!hud) return nullptr;
  if (hud->mainMenu && hud->mainMenu->activeInHierarchy()) {
    name = "start";
    Transform* start = hud->mainMenu->transform().Find("Start");
    return start ? start->sceneObject().GetComponent<RectTransform>() : nullptr;
  }
  if (hud->bonusMenu && hud->bonusMenu->activeInHierarchy()) {
    name = "card";
    auto* card = hud->bonusMenu->GetComponentInChildren<Button>();
    return card ? card->GetComponent<RectTransform>() : nullptr;
  }
  return nullptr;
}

// The first control shows and a tap on its centre reaches it (the scene's opening fade no longer
// covers it).
bool FirstControlTakesTaps() {
  const char* name = nullptr;
  RectTransform* control = FirstControl(name);
  UiSystem* ui = game->engine->FindSubsystem<UiSystem>();
  if (!control || !ui) return false;
  const Rect area = control->ScreenRect();
  Button* button = ui->ButtonAt(Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
  for (Transform* at = button ? &button->transform() : nullptr; at; at = at->parent())
    if (at == &control->transform()) return true;
  return false;
}

void Frame() {
  if (game->window->quitRequested()) return;
  game->router->BeginFrame();
  game->window->PumpEvents(game->router.get(), nullptr);
  if (!game->window->visible() || WebPage::hidden()) {
    game->clock->Pause();
    return;
  }
  game->clock->Resume();
  int width = 0, height = 0;
  game->window->DrawableSize(width, height);
  Screen::SetSize(width, height);
  game->engine->Step();
  if (!game->interactive && FirstControlTakesTaps()) {
    game->interactive = true;
    WebPage::MarkInteractive();
  }
}

void Start() {
  game = new WebGame();
  EngineSettings settings;
  settings.assetsRoot = kAssets;
  settings.dataDir = kUserData;
  auto clock = std::make_unique<PausableClock>();
  game->clock = clock.get();
  settings.clock = std::move(clock);
  game->engine = std::make_unique<Engine>(std::move(settings));
  Engine& engine = *game->engine;
  Game::RegisterGameComponents(engine.registry());
  Game::AddGameServices(engine);
  game->sdk = &engine.AddSubsystem<WebSocialSdk>(engine);
  Reachability::SetSource(std::make_shared<WebReachability>());

  std::string error;
  // The page sizes the canvas; the window follows it (and the device pixel ratio).
  const int cssWidth = EM_ASM_INT({ return Module["canvas"].clientWidth || window.innerWidth; });
  const int cssHeight = EM_ASM_INT({ return Module["canvas"].clientHeight || window.innerHeight; });
  auto window = SdlWindow::Create("Quiet Contract", cssWidth, cssHeight, error);
  if (!window) return Fail(error);
  game->window = window.get();
  auto gl = GlBackend::Create(std::move(window), error);
  if (!gl) return Fail(error);
  game->render = &engine.AddSubsystem<RenderSystem>(engine, std::move(gl));
  int width = 0, height = 0;
  game->window->DrawableSize(width, height);
  Screen::SetSize(width, height);
  if (WebHaptics::available()) Haptics::SetDevice(&game->haptics);

  if (!engine.LoadBuildList()) return Fail(std::string(kAssets) + "/build.json: cannot be used (see the error above)");
  SceneManager::LoadScene(0, LoadSceneMode::Single);
  game->router = std::make_unique<PointerRouter>(engine.pointer());
  WebPage::Install(&PageShown, &PageLeaving);
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// For the page and its test: the app's report, the stored files, and where the control to tap
// is on the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qc_report() {
  if (!game || !game->engine) return "{}";
  Json report = BuildAppReport(*game->engine, *game->render);
  const char* name = nullptr;
  if (RectTransform* control = FirstControl(name)) {
    // Screen pixels from the bottom-left to the page's CSS pixels from the top-left.
    const Rect area = control->ScreenRect();
    const double ratio = EM_ASM_DOUBLE({ return Module["canvas"].width / Module["canvas"].clientWidth; });
    report["control"] = {{"name", name},
                         {"at", {(area.x + area.width * 0.5) / ratio, (Screen::height() - (area.y + area.height * 0.5)) / ratio}}};
  }
  // What the user data folder holds now: the stored preferences and the analytics events queued.
  std::string text, error;
  if (ReadStorageFile(StoragePath(kUserData, PreferencesStore::kFileName), text, error) == StorageRead::Done) {
    Json stored = Json::parse(text, nullptr, false);
    if (!stored.is_discarded()) report["storedPreferences"] = stored;
  }
  if (ReadStorageFile(StoragePath(kUserData, AnalyticsQueue::kFileName), text, error) == StorageRead::Done)
    report["storedEvents"] = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  report["storageSettled"] = WebStorage::settled();
  report["storageFailedCopies"] = WebStorage::failedCopies();
  game->report = report.dump();
  return game->report.c_str();
}

int main() {
  // The saved files first: the preferences store reads its file when the engine starts.
  WebStorage::Mount(kUserData, &Start);
  return 0;
}
