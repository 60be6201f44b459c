/*
 * Gathers a snapshot of the running game into one Json object by reading the engine, the renderer
 * and the game objects found at the moment of the call. The engine and renderer sections are
 * written on every call. The sections for game state, stored record, HUD, player and guards are
 * added only when their source exists, so a missing key means there was nothing to read. The
 * context found through the start behaviour serves both the state and the player sections, and the
 * HUD found for the panel list also supplies the player's health.
 */
#include "AppReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "enemy/EnemyView.h"
#include "flow/GameStartBehaviour.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/JsonFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/PreferencesStore.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"
#include "units/EnemyVisualizer.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

using namespace Platform;

namespace {

// "Game::States::GameLoadState" -> "GameLoadState", for the report.
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // With a null buffer, __cxa_demangle allocates the result with malloc, so it must be released
  // with std::free, not delete. On failure the pointer is null and status is nonzero, and the raw
  // type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::size_t colon = name.rfind("::");
  // The +2 steps over both colons. A type in the global namespace has none and keeps its whole
  // name.
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Json BuildAppReport(Engine& engine, const RenderSystem& render) {
  Json report = Json::object();
  report["frames"] = engine.time().frameCount;
  report["gameTime"] = engine.time().time;
  report["screen"] = {Screen::width(), Screen::height()};
  report["assets"] = engine.assetsRoot();
  Json scenes = Json::array();
  for (const auto& scene : engine.loadedScenes())
    scenes.push_back({{"buildIndex", scene->buildIndex()}, {"name", scene->name()}});
  report["scenes"] = scenes;
  // The cast is there to call backend() on a const renderer; only the name is read through it.
  report["renderer"] = {{"backend", const_cast<RenderSystem&>(render).backend().name()},
                        {"drawCalls", render.stats().drawCalls},
                        {"meshes", render.stats().meshesDrawn}};
  // Stays null until a start behaviour is in a scene, so each later use tests root before asking
  // it for a service.
  Injection::Context* root = nullptr;
  if (auto* start = FindFirst<Game::GameStartBehaviour>()) root = start->Context();
  if (root && root->Has<Game::States::GameStateManager>()) {
    // typeid is applied to the object, not the pointer, so a polymorphic state reports its
    // concrete class. Current() may be null, in which case the key is left out.
    if (auto* state = root->Get<Game::States::GameStateManager>().Current())
      report["gameState"] = ShortTypeName(typeid(*state));
  }
  if (engine.dataDir().size() && engine.preferences().HasKey(Game::GameModel::kStoreKey)) {
    std::string unreadable;
    // A record that does not parse leaves the optional empty. The report then goes out without
    // "record", and the text in unreadable is dropped.
    std::optional<Json> record =
        ParseJson(Game::GameModel::kStoreKey, engine.preferences().GetString(Game::GameModel::kStoreKey), unreadable);
    if (record) report["record"] = std::move(*record);
  }
  Game::UI::GameHud* hud = Game::UI::GameHud::instance.Get();
  if (hud) {
    Json shown = Json::array();
    // Looks at the HUD's direct children only. With a HUD but no active panel the result is an
    // empty array, whereas without a HUD the key is missing.
    for (Transform* panel : hud->transform().children())
      if (panel->sceneObject().activeInHierarchy()) shown.push_back(panel->sceneObject().name());
    report["hudShown"] = shown;
  }
  // The level being played: the player and every guard still standing.
  if (root && root->Has<Game::GameManager>()) {
    const Game::GameManager& manager = root->Get<Game::GameManager>();
    if (const Game::Player::PlayerController* player = manager.Player()) {
      const Vector2 at = player->Position();
      // Health is read from the HUD's player link, not from the controller, so 0 can also mean
      // that the HUD or its link is absent. Read it together with "dead".
      report["player"] = {{"position", {at.x, at.y}},
                          {"heading", player->View().Rotation()},
                          {"dead", player->IsDied()},
                          {"health", hud && hud->player ? hud->player->Health : 0}};
    }
    // Outside the player check, so the count is reported even when the manager has no player.
    report["enemiesLeft"] = manager.EnemiesCount();
  }
  if (Game::LevelView* level = Game::LevelView::instance.Get()) {
    Json guards = Json::array();
    for (const Ref<Game::Enemy::EnemyView>& ref : level->Enemies) {
      // A killed guard's object is gone with him.
      const Game::Enemy::EnemyView* guard = ref.Get();
      if (!guard) continue;
      const Vector2 at = guard->Position();
      // The visualizer is optional; a guard without one is reported as not visible.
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
  return report;
}
