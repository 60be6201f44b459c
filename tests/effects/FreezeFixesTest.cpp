/*
 * Checks that the warm-up component spawns a copy of the ragdoll and of each listed effect at a
 * far point, and that these copies are gone about three seconds later. The fixture builds its
 * templates in the asset store's template scene and puts the component in a separate live scene,
 * so the root objects of the live scene show just what was spawned. The test then advances game
 * time and compares names by way of Copies.
 */
#include "effects/FreezeFixes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/EffectsComponents.h"
#include "effects/KillMe.h"
#include "platform/content/AssetStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/Stepping.h"

namespace Misc {
namespace {

// Templates as the game scene names them: a ragdoll, an effect that removes itself after a second
// and a hit effect from the game's prefabs, which leaves its removal to whoever spawns it.
class FreezeFixesTest : public ::testing::Test {
 protected:
  FreezeFixesTest() {
    Platform::RegisterRenderComponents(engine.registry());
    Game::RegisterEffectsComponents(engine.registry());
    Platform::Scene& templates = engine.assets().templates();
    ragdoll = &templates.CreateObject("Ragdoll");
    templates.CreateObject("Limb", &ragdoll->transform());
    Platform::SceneObject& burst = templates.CreateObject("Burst");
    selfRemoving = &burst.AddComponent<Platform::ParticleSystem>();
    burst.AddComponent<KillMe>().kill = 1;
    std::string error;
    Platform::SceneObject* blood = engine.assets().Prefab("prefabs/effects/blood_enemy.json", error);
    EXPECT_NE(blood, nullptr) << error;
    hitEffect = blood->GetComponent<Platform::ParticleSystem>();
  }

  // The references are filled in before the next step, which is the frame after which the test
  // looks for the copies.
  FreezeFixes& AddWarmUp(const std::vector<Platform::ParticleSystem*>& particles) {
    auto& warmUp = scene.CreateObject("Warm-up").AddComponent<FreezeFixes>();
    warmUp.enemyRagdoll = Platform::Ref<Platform::SceneObject>(ragdoll);
    for (auto* particle : particles) warmUp.allParticles.emplace_back(particle);
    return warmUp;
  }
  // The copies in the live scene, by name, and where they stand.
  std::vector<std::string> Copies() const {
    std::vector<std::string> found;
    for (const Platform::SceneObject* root : scene.rootObjects()) {
      // An object marked for destruction can still be listed among the roots, so it is left out;
      // the warm-up's own object is no copy.
      if (root->destroying() || root->name() == "Warm-up") continue;
      EXPECT_EQ(root->transform().position(), FreezeFixes::kFarAway) << root->name();
      found.push_back(root->name());
    }
    return found;
  }
  void StepGameSeconds(float seconds) { TestSupport::StepGameSeconds(runner, seconds); }

  Platform::HeadlessRunner runner;
  Platform::Engine& engine = runner.engine();
  Platform::Scene& scene = engine.CreateEmptyScene("Game");
  Platform::SceneObject* ragdoll = nullptr;
  Platform::ParticleSystem* selfRemoving = nullptr;
  Platform::ParticleSystem* hitEffect = nullptr;
};

TEST_F(FreezeFixesTest, CopiesTheRagdollAndEveryEffectFarAwayAndNoneIsLeftThreeSecondsLater) {
  struct Case {
    std::vector<Platform::ParticleSystem*> particles;
    std::vector<std::string> copies;
  };
  for (const Case& c : {Case{{selfRemoving, hitEffect}, {"Ragdoll", "Burst", "BloodEnemy"}}, Case{{}, {"Ragdoll"}}}) {
    FreezeFixes& warmUp = AddWarmUp(c.particles);
    runner.Step();
    // The names are compared in order: the ragdoll first, then the effects as they were listed.
    EXPECT_EQ(Copies(), c.copies);
    ASSERT_TRUE(warmUp.g);
    EXPECT_EQ(warmUp.g->name(), "Ragdoll");
    // The one child is the limb, so the ragdoll was copied with its hierarchy.
    EXPECT_EQ(warmUp.g->transform().childCount(), 1);
    // The templates stay as they were.
    EXPECT_EQ(ragdoll->transform().position(), Platform::Vector3::Zero());

    StepGameSeconds(1.5f);
    // The self-removing effect went after its own second.
    if (!c.particles.empty()) {
      EXPECT_EQ(Copies(), (std::vector<std::string>{"Ragdoll", "BloodEnemy"}));
    }
    // With the 1.5 seconds above this makes 3.05, just past the three seconds after which the
    // copies must be gone.
    StepGameSeconds(1.5f + 0.05f);
    EXPECT_TRUE(Copies().empty());
    EXPECT_FALSE(warmUp.g);
    Platform::Destroy(warmUp.sceneObject());
    runner.Step();
  }
}

}  // namespace
}  // namespace Misc
