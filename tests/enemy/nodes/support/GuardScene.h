#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemy/EnemyComponents.h"
#include "enemy/EnemyController.h"
#include "enemy/nodes/Node.h"
#include "enemy/nodes/NodeKinds.h"
#include "enemy/states/EnemyLiveState.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/SceneLoader.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "player/support/PlayerScene.h"

namespace NodeTesting {

// The player's test level with guards of the real prefab, each running a routine given as a
// controller (text or asset) on its root animator, and the game scene's bullet pool with the real
// bullet. The HUD holds no level model, so a guard's own watch never counts a sighting and never
// shoots: whatever moves, turns or hurts here is a node.
class GuardScene : public PlayerTesting::PlayerScene {
 protected:
  GuardScene() : navigation(engine.AddSubsystem<Platform::NavigationSystem>()) {
    Platform::RegisterNavigationComponents(engine.registry());
    Game::RegisterEnemyComponents(engine.registry());
    animation = engine.FindSubsystem<Platform::AnimationSystem>();
    Game::Enemy::RegisterNodeKinds(animation->behaviours());

    std::string error;
    Platform::SceneObject* pools = Platform::SceneLoader(engine).LoadPrefab(
        "test/bullet_pool.json", R"({"objects": [{"name": "Bullets", "components": [
          {"type": "ComponentPoolFactory", "_template": "asset:prefabs/bullet.json", "_count": 2, "_content": "@."}]}]})",
        engine.assets().templates(), error);
    EXPECT_NE(pools, nullptr) << error;
    engine.SetActiveScene(*game);
    bulletPool = Platform::Instantiate(*pools).GetComponent<Game::UI::Pool::ComponentPoolFactory>();
    gameView->BulletPool = Platform::Ref<Game::UI::Pool::ComponentPoolFactory>(bulletPool);
    engine.SetActiveScene(*level);

    // Out of every guard's sight unless a test brings him in.
    CreatePlayer({30, 30});
  }

  // A guard placed at `at` facing `heading` (where the level designer left it), running
  // `controller`, alive unless `live` is false.
  void Guard(std::shared_ptr<const Platform::AnimatorController> controller, Platform::Vector2 at = {},
             float heading = 0, bool live = true) {
    std::string error;
    Platform::SceneObject* prefab = engine.assets().Prefab("prefabs/guard.json", error);
    EXPECT_NE(prefab, nullptr) << error;
    Platform::SceneObject& object = Platform::Instantiate(*prefab);
    view = object.GetComponent<Game::Enemy::EnemyView>();
    view->SetStartPosition(at);
    view->SetStartRotation(heading);
    view->SetPosition(at);
    view->SetRotation(heading);
    graph = object.GetComponent<Platform::Animator>();
    graph->SetController(std::move(controller));
    if (live) Live();
  }
  void Guard(const std::string& routine, Platform::Vector2 at = {}, float heading = 0, bool live = true) {
    Guard(Routine(routine), at, heading, live);
  }

  // Ends the guard's live state and removes him, for the next case of a table.
  void Dismiss() {
    enemy->Dispose();
    Platform::Destroy(view->sceneObject());
    runner.Step();
  }

  // Makes the guard's controller, as the play state does when the level starts.
  void Live() {
    enemy = std::make_shared<Game::Enemy::EnemyController>(*view, *context);
    manager->AddEnemy(enemy);
  }

  // A routine of one layer from its states and transitions, with the parameters listed.
  std::shared_ptr<const Platform::AnimatorController> Routine(const std::string& layer,
                                                              const std::string& parameters = "") {
    std::string error;
    auto controller = Platform::AnimatorController::Parse(
        "animation/test_routine.json",
        R"({"parameters": [)" + parameters + R"(], "layers": [{"name": "Routine", )" + layer + "}]}",
        animation->behaviours(), error);
    EXPECT_NE(controller, nullptr) << error;
    return controller;
  }
  std::shared_ptr<const Platform::AnimatorController> Asset(const std::string& file) {
    std::string error;
    auto controller = animation->LoadController(file, error);
    EXPECT_NE(controller, nullptr) << error;
    return controller;
  }

  // A 40 x 40 open floor for the guard's navigation agent.
  void BuildFloor() {
    Platform::NavGeometry geometry;
    geometry.floors.push_back({{0, -0.5f, 0}, {20, 0.5f, 20}, Platform::Quaternion::Identity()});
    ASSERT_TRUE(navigation.Build(*level, geometry, Platform::NavMeshSettings{}));
  }

  Game::Enemy::Node* Current() const {
    auto* live = dynamic_cast<Game::Enemy::States::EnemyLiveState*>(enemy->stateManager().Current());
    return live ? live->currentNode() : nullptr;
  }
  std::string State() const { return graph->GetCurrentStateInfo(0).name(); }
  float Heading() const { return view->Rotation(); }
  // How far the guard's heading is from `expected`, the short way round.
  float HeadingOff(float expected) const { return std::fabs(Platform::Mathf::DeltaAngle(Heading(), expected)); }

  Platform::NavigationSystem& navigation;
  Platform::AnimationSystem* animation = nullptr;
  Game::UI::Pool::ComponentPoolFactory* bulletPool = nullptr;
  Game::Enemy::EnemyView* view = nullptr;
  Platform::Animator* graph = nullptr;
  std::shared_ptr<Game::Enemy::EnemyController> enemy;
};

}  // namespace NodeTesting
