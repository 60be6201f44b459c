#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/SkinnedMeshRenderer.h"
#include "player/PlayerDamage.h"
#include "player/support/PlayerScene.h"

namespace Game::Player {
namespace {

using Materials = std::vector<std::shared_ptr<Platform::Material>>;

// The player prefab's model (several materials) shot by the game manager.
class PlayerDamageTest : public PlayerTesting::PlayerScene {
 protected:
  PlayerDamageTest() {
    CreatePlayer();
    damage = playerObject->GetComponent<PlayerDamage>();
    renderer = playerObject->GetComponent<Platform::SkinnedMeshRenderer>();
    own = renderer->sharedMaterials();
  }

  void Shoot() { manager->Damage(*manager->Player()); }
  // The model's own materials with the first one swapped for the damage material.
  Materials Flashed() const {
    Materials flashed = own;
    flashed[0] = damage->damageMat;
    return flashed;
  }

  PlayerDamage* damage = nullptr;
  Platform::SkinnedMeshRenderer* renderer = nullptr;
  Materials own;
};

TEST_F(PlayerDamageTest, TwoHitsInOneFrameFlashOnceAndLowerHealthTwice) {
  ASSERT_EQ(PlayerDamage::instance.Get(), damage);
  ASSERT_TRUE(damage->damageMat);
  ASSERT_GE(own.size(), 3u);
  Shoot();
  Shoot();
  EXPECT_EQ(model->Health, 1);
  // Only the first material flashes; the others stay.
  EXPECT_EQ(renderer->sharedMaterials(), Flashed());
  runner.StepFrames(2);
  EXPECT_EQ(renderer->sharedMaterials(), Flashed());
  // A twentieth of a second later the model has its own look back, and keeps it.
  runner.StepFrames(2);
  EXPECT_EQ(renderer->sharedMaterials(), own);
  EXPECT_FALSE(damage->hit());
  runner.StepFrames(10);
  EXPECT_EQ(renderer->sharedMaterials(), own);
}

TEST_F(PlayerDamageTest, AHitDuringAFlashDoesNotProlongItAndALaterHitFlashesAgain) {
  Shoot();
  runner.StepFrames(2);
  Shoot();
  runner.StepFrames(2);
  EXPECT_EQ(renderer->sharedMaterials(), own);
  EXPECT_EQ(model->Health, 1);

  model->Health = 3;
  Shoot();
  EXPECT_EQ(renderer->sharedMaterials(), Flashed());
  runner.StepFrames(4);
  EXPECT_EQ(renderer->sharedMaterials(), own);
}

TEST_F(PlayerDamageTest, AFlashCutShortBySwitchingTheModelOffLeavesItsOwnLook) {
  Shoot();
  playerObject->SetActive(false);
  EXPECT_EQ(renderer->sharedMaterials(), own);
  playerObject->SetActive(true);
  Shoot();
  EXPECT_EQ(renderer->sharedMaterials(), Flashed());
}

}  // namespace
}  // namespace Game::Player
