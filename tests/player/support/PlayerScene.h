/*
 * Assembles in code the scenes, components and shared services that player tests run against, and
 * steps them with a headless runner. The fixture's constructor registers component types, builds
 * the scene objects, and installs the services in one context; the player's controller does not
 * exist until a test calls CreatePlayer. While frames run, a driver component ticks the timer that
 * the installed services share. Tests steer through the joystick's fields, and fake enemies append
 * the orders they get to one journal, which shows both what was asked and in what order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreComponents.h"
#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "effects/CameraEffect.h"
#include "effects/CameraFollower.h"
#include "effects/EffectsComponents.h"
#include "effects/EffectsController.h"
#include "flow/GameUnitFactory.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/content/AssetStore.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "player/Joystick.h"
#include "player/PlayerComponents.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/Stepping.h"
#include "ui/GameHud.h"
#include "units/AnimationUnitView.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/IEnemyController.h"
#include "units/LevelView.h"
#include "units/config/GameConfig.h"

namespace PlayerTesting {

// Drives the timer from the frame hooks, as the start object does.
class TimerDriver final : public Platform::Behaviour {
 public:
  // Not owned. The frame hooks use it unchecked, so it has to be set before the first frame is
  // stepped; the fixture does so in its constructor.
  Game::Core::Timer* timer = nullptr;

 protected:
  void OnFrame() override { timer->Tick(); }
  void OnLateFrame() override { timer->PostTick(); }
};

// An enemy's view as far as the rules need one: a unit on the floor.
class FakeEnemyView final : public Game::AnimationUnitView {};

// An enemy's controller that writes what it is asked to do.
class FakeEnemy final : public Game::IEnemyController {
 public:
  // Both references are kept, not copied: the view belongs to its scene object and the journal to
  // the fixture, and both must outlive the calls made here.
  FakeEnemy(FakeEnemyView& view, std::vector<std::string>& journal) : _view(view), _journal(journal) {}
  Game::AnimationUnitView& View() const override { return _view; }
  void Live() override { Write("Live"); }
  void StopAndDie() override { Write("StopAndDie"); }
  void Kill() override { Write("Kill"); }
  void Dispose() override { Write("Dispose"); }

 private:
  // An entry is the object's name and the order, such as "Guard:Live". The name is read at the
  // time of the call, so the scene object must still exist then.
  void Write(const char* what) { _journal.push_back(_view.sceneObject().name() + ":" + what); }
  FakeEnemyView& _view;
  std::vector<std::string>& _journal;
};

// A game scene (timer, HUD with the in-game menu and the joystick, camera rig, effects) and a level
// scene (its layout and the player prefab), with the root context the play state would find.
class PlayerScene : public ::testing::Test {
 protected:
  PlayerScene() {
    // Physics and animation are in place before any scene or component is created that could need
    // them.
    engine.AddSubsystem<Platform::PhysicsWorld>(engine);
    engine.AddSubsystem<Platform::AnimationSystem>();
    Platform::RegisterRenderComponents(engine.registry());
    Platform::RegisterPhysicsComponents(engine.registry());
    Platform::RegisterAnimationComponents(engine.registry());
    Game::RegisterCoreComponents(engine.registry());
    Game::RegisterPlayerComponents(engine.registry());
    Game::RegisterEffectsComponents(engine.registry());
    EXPECT_TRUE(engine.LoadBuildList());

    game = &engine.CreateEmptyScene("Game");
    level = &engine.CreateEmptyScene("Level");
    // Each of the two scenes is made active while its own part is built.
    engine.SetActiveScene(*game);
    Platform::SceneObject& start = game->CreateObject("Start");
    driver = &start.AddComponent<TimerDriver>();
    gameView = &start.AddComponent<Game::GameView>();

    Platform::SceneObject& hudObject = game->CreateObject("Hud");
    hud = &hudObject.AddComponent<Game::UI::GameHud>();
    hud->gameMenu = Platform::Ref<Platform::SceneObject>(game->CreateObject("GameMenu", &hudObject.transform()));
    Platform::SceneObject& stick = game->CreateObject("Joystick", &hudObject.transform());
    Platform::SceneObject& circle = game->CreateObject("Circle", &stick.transform());
    Platform::SceneObject& dot = game->CreateObject("Dot", &circle.transform());
    joystick = &stick.AddComponent<Game::Player::Joystick>();
    joystick->circle = Platform::Ref<Platform::SceneObject>(circle);
    joystick->dot = Platform::Ref<Platform::SceneObject>(dot);
    joystick->maxRadius = 100;
    hud->Joystick = Platform::Ref<Platform::Behaviour>(joystick);
    // The HUD is linked to the game view here, before the view goes into the context, so whoever
    // gets the view from there can reach the joystick too.
    gameView->GameHud = Platform::Ref<Game::UI::GameHud>(hud);

    Platform::SceneObject& rig = game->CreateObject("Camera Rig");
    rig.transform().SetPosition({0, 12, -8});
    Platform::SceneObject& navigator = game->CreateObject("Navigator", &rig.transform());
    camera = &navigator.AddComponent<Platform::Camera>();
    camera->fieldOfView = 50;
    follower = &rig.AddComponent<Game::Camera::CameraFollower>();

    Platform::SceneObject& effectsObject = game->CreateObject("Effects");
    effects = &effectsObject.AddComponent<Game::EffectsController>();
    // These are the prefabs' own components, not copies in a scene; Effects finds the copies that
    // are made from them.
    effects->bloodEnemy = Template("prefabs/effects/blood_enemy.json");
    effects->bloodPlayer = Template("prefabs/effects/blood_player.json");
    effects->moneyEffect = Template("prefabs/effects/money.json");

    // Instantiate is given no scene, so the level has to be the active one for the player's copy
    // to land in it.
    engine.SetActiveScene(*level);
    levelView = &level->CreateObject("Level").AddComponent<Game::LevelView>();
    std::string error;
    Platform::SceneObject* prefab = engine.assets().Prefab("prefabs/player.json", error);
    EXPECT_NE(prefab, nullptr) << error;
    playerObject = &Platform::Instantiate(*prefab);
    playerView = playerObject->GetComponent<Game::Player::PlayerView>();

    timer = std::make_shared<Game::Core::Timer>();
    // The driver gets a plain pointer; the fixture's shared pointer keeps the timer alive for as
    // long as a test steps frames.
    driver->timer = timer.get();
    config = std::make_shared<Game::Config::GameConfig>();
    model = std::make_shared<Game::GameModel>();
    // Enough for two hits with the player still alive: one hit takes 1, so 3 goes to 1.
    model->Health = 3;
    manager = std::make_shared<Game::GameManager>(std::make_unique<Game::GameUnitFactory>());
    // The injector is built on the context and then installed in it, so the context must exist
    // first; its member initialiser has made it before this body runs.
    injector = std::make_shared<Injection::Injector>(*context);
    context->Install(manager, injector, *gameView, timer, config, model, *levelView);
    // Applied once the whole set is installed, so that no service is still absent when they are
    // put to use.
    context->ApplyInstall();
  }

  // The level's controllers hold the root context's objects through their child contexts; emptying
  // the manager, as the end of a level does, breaks that cycle.
  ~PlayerScene() override { manager->Dispose(); }

  // A fresh player where the level designer put him, as the play state makes him.
  Game::Player::PlayerController& CreatePlayer(Platform::Vector2 at = {}, float heading = 0) {
    // The view carries the starting place and heading, so both are written before the manager
    // makes the controller that works with it.
    playerView->SetStartPosition(at);
    playerView->SetStartRotation(heading);
    manager->CreatePlayer();
    return *manager->Player();
  }

  // An enemy of the level at `at` on the floor, registered after those made before.
  std::shared_ptr<FakeEnemy> AddEnemy(const std::string& name, Platform::Vector2 at) {
    Platform::SceneObject& object = level->CreateObject(name);
    // The same layer the guards of the radar tests use.
    object.SetLayer(9);
    auto& view = object.AddComponent<FakeEnemyView>();
    // Placed before it is registered, so the manager does not meet the enemy at the origin first.
    view.SetPosition(at);
    // All fakes share one journal, which keeps the order of calls across enemies as well as for
    // one of them.
    auto enemy = std::make_shared<FakeEnemy>(view, journal);
    manager->AddEnemy(enemy);
    return enemy;
  }

  // Takes the stick without the pointer. The values last from frame to frame until a test changes
  // them, and a test lets go by clearing IsTouched; Hold(0, 0) is a stick that is touched but
  // centred, which is not the same.
  void Hold(float horizontal, float vertical) {
    joystick->IsTouched = true;
    joystick->Horizontal = horizontal;
    joystick->Vertical = vertical;
  }

  // Copies of an effect template alive in the scenes.
  static std::vector<Platform::ParticleSystem*> Effects(const std::string& name) {
    // Searches all loaded scenes by exact object name. The pointers are not owned and hold until
    // the effects are destroyed, so ask again after stepping frames.
    std::vector<Platform::ParticleSystem*> found;
    for (auto* effect : Platform::FindAll<Platform::ParticleSystem>())
      if (effect->sceneObject().name() == name) found.push_back(effect);
    return found;
  }

  // Until at least `seconds` of game time have passed.
  void StepGameSeconds(float seconds) { TestSupport::StepGameSeconds(runner, seconds); }

  Platform::Ref<Platform::ParticleSystem> Template(const std::string& file) {
    std::string error;
    Platform::SceneObject* root = engine.assets().Prefab(file, error);
    EXPECT_NE(root, nullptr) << error;
    // A file that fails to load leaves an empty reference along with the recorded failure, instead
    // of a null dereference here. The particle system is looked for on the prefab's root.
    return Platform::Ref<Platform::ParticleSystem>(root ? root->GetComponent<Platform::ParticleSystem>() : nullptr);
  }

  // Declared first, so it is destroyed last: the plain pointers below lead to objects its engine
  // owns, and the services below may still refer to them while they go.
  Platform::HeadlessRunner runner;
  // Bound from the runner, so it has to stay declared after it.
  Platform::Engine& engine = runner.engine();
  Platform::Scene* game = nullptr;
  Platform::Scene* level = nullptr;
  TimerDriver* driver = nullptr;
  Game::GameView* gameView = nullptr;
  Game::UI::GameHud* hud = nullptr;
  Game::Player::Joystick* joystick = nullptr;
  Platform::Camera* camera = nullptr;
  Game::Camera::CameraFollower* follower = nullptr;
  Game::EffectsController* effects = nullptr;
  Game::LevelView* levelView = nullptr;
  Platform::SceneObject* playerObject = nullptr;
  Game::Player::PlayerView* playerView = nullptr;

  std::shared_ptr<Injection::Context> context = std::make_shared<Injection::Context>();
  std::shared_ptr<Game::Core::Timer> timer;
  std::shared_ptr<Game::Config::GameConfig> config;
  std::shared_ptr<Game::GameModel> model;
  std::shared_ptr<Game::GameManager> manager;
  std::shared_ptr<Injection::Injector> injector;
  // Still alive while the destructor's body empties the manager, so orders given to the fakes at
  // that point have somewhere to go.
  std::vector<std::string> journal;
};

}  // namespace PlayerTesting
