/*
 * Runs ComponentPoolFactory in a headless engine against a small JSON scene written to a temporary
 * folder. Each test calls Load first, because the pool, content, storage and stranger pointers
 * stay null until then. The tests drive the pool through its public calls and judge the outcome
 * mostly by the scene tree: which parent a clone has, at which sibling index, and whether it is
 * active. The number of clones counted as handed out is checked beside it.
 */
#include "core/pool/ComponentPoolFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreComponents.h"
#include "support/TempAssets.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Game::UI::Pool {
namespace {

// What the pool hands out; counts how often its clone was switched on.
class Piece : public Platform::Behaviour {
 public:
  // Counts activations per clone, so an unchanged value shows that a clone was reused without
  // being switched off and on again.
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};

// A game scene with a pool of `count` clones of an inactive template object. Storage is the
// parent for free clones: "" for none, "Content" for the content parent itself, or "Storage".
class PoolTest : public ::testing::Test {
 protected:
  void Load(int count, const std::string& storage, bool poolActive = true) {
    // The reference goes into the JSON with its quotes already on, so that no storage can be
    // written as a bare null: "Storage" gives "@Pool/Storage" in quotes.
    std::string storageRef = storage.empty() ? "null" : "\"@Pool/" + storage + "\"";
    // The list holds one scene, which is therefore the index 0 loaded below.
    assets.Write("build.json", R"({ "scenes": ["scenes/game.json"] })");
    assets.Write("scenes/game.json", R"({ "objects": [
      { "name": "Template", "active": false, "components": [ { "type": "Piece" } ] },
      { "name": "Stranger", "components": [ { "type": "Piece" } ] },
      { "name": "Pool", "active": )" + std::string(poolActive ? "true" : "false") + R"(,
        "components": [ { "type": "ComponentPoolFactory", "_template": "@Template", "_count": )" +
                                         std::to_string(count) + R"(,
                          "_content": "@Pool/Content", "_poolStorage": )" + storageRef + R"( } ],
        "children": [ { "name": "Content" }, { "name": "Storage" } ] } ] })");
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Platform::Engine& engine = runner->engine();
    // The scene names its components by string, so the types are registered before it is loaded.
    RegisterCoreComponents(engine.registry());
    engine.registry().Register<Piece>("Piece");
    ASSERT_TRUE(engine.LoadBuildList());
    Platform::SceneManager::LoadScene(0);
    // The objects are looked up only after a frame has run on the requested load.
    runner->Step();
    Platform::Scene& scene = Platform::SceneManager::GetSceneAt(0);
    pool = scene.Find("Pool")->GetComponent<ComponentPoolFactory>();
    content = &scene.Find("Pool/Content")->transform();
    storageParent = &scene.Find("Pool/Storage")->transform();
    stranger = scene.Find("Stranger")->GetComponent<Piece>();
    ASSERT_NE(pool, nullptr);
  }

  // Copies the children in sibling order, so the list stays as it was while the pool adds or moves
  // clones.
  std::vector<Platform::SceneObject*> Children(Platform::Transform& parent) {
    std::vector<Platform::SceneObject*> children;
    for (Platform::Transform* child : parent.children()) children.push_back(&child->sceneObject());
    return children;
  }

  // Declared before the runner and so destroyed after it: the folder outlives the engine that
  // reads from it.
  TestSupport::TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  // These four point into the loaded scene and own nothing; they are usable only while the runner
  // keeps that scene.
  ComponentPoolFactory* pool = nullptr;
  Platform::Transform* content = nullptr;
  Platform::Transform* storageParent = nullptr;
  Piece* stranger = nullptr;
};

// Three clones exist up front, so the fourth Get must make one. Sibling indexes 0 to 3 follow the
// order of the calls.
TEST_F(PoolTest, PreCreatedClonesWaitInactiveAndAreHandedOutInOrderBehindEachOther) {
  Load(3, "");
  ASSERT_EQ(content->childCount(), 3);
  for (Platform::SceneObject* clone : Children(*content)) EXPECT_FALSE(clone->activeSelf());
  EXPECT_EQ(pool->CountInstances(), 0);

  // Taken before the first Get, to prove by address that the waiting clones are used first and in
  // their order.
  std::vector<Platform::SceneObject*> precreated = Children(*content);
  std::vector<Piece*> handed;
  for (int i = 0; i < 4; ++i) handed.push_back(pool->Get<Piece>());
  ASSERT_EQ(content->childCount(), 4);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(handed[i], nullptr);
    EXPECT_TRUE(handed[i]->sceneObject().activeSelf());
    EXPECT_EQ(handed[i]->transform().GetSiblingIndex(), i);
    EXPECT_EQ(handed[i]->transform().parent(), content);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(&handed[i]->sceneObject(), precreated[i]);
  EXPECT_EQ(pool->CountInstances(), 4);
}

TEST_F(PoolTest, ReleaseTakesBackOnlyWhatThePoolHandedOut) {
  Load(1, "");
  Piece* piece = pool->Get<Piece>();
  pool->Release(piece);
  // A second Release of the same piece must change nothing. Were it queued twice, both Gets below
  // would return it.
  pool->Release(piece);
  EXPECT_FALSE(piece->sceneObject().activeSelf());
  EXPECT_EQ(pool->CountInstances(), 0);
  // Queued once: two Gets give the one clone and then a new one.
  Piece* again = pool->Get<Piece>();
  Piece* fresh = pool->Get<Piece>();
  EXPECT_EQ(again, piece);
  EXPECT_NE(fresh, piece);

  // The stranger has the right component type but never came from this pool, so it stays active
  // and the count stays at two, for again and fresh.
  pool->Release(stranger);
  EXPECT_TRUE(stranger->sceneObject().activeSelf());
  EXPECT_EQ(pool->CountInstances(), 2);
}

TEST_F(PoolTest, WithSeparateStorageFreeClonesMoveThereAndBack) {
  Load(1, "Storage");
  // The clone made in advance waits under the storage parent from the start, not only after a
  // Release.
  EXPECT_EQ(storageParent->childCount(), 1);
  Piece* piece = pool->Get<Piece>();
  EXPECT_EQ(piece->transform().parent(), content);
  pool->Release(piece);
  EXPECT_EQ(piece->transform().parent(), storageParent);
  EXPECT_EQ(pool->Get<Piece>(), piece);
  EXPECT_EQ(piece->transform().parent(), content);
}

TEST_F(PoolTest, WithStorageEqualToContentAReusedCloneIsOnlyReordered) {
  Load(2, "Content");
  Piece* first = pool->Get<Piece>();
  Piece* second = pool->Get<Piece>();
  pool->Release(first);
  EXPECT_EQ(first->transform().parent(), content);
  // The argument becomes the sibling index: first goes to 1, behind second, which then stands at
  // 0. The parent is the same before and after.
  EXPECT_EQ(pool->Get<Piece>(1), first);
  EXPECT_EQ(first->transform().parent(), content);
  EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(second->transform().GetSiblingIndex(), 0);
}

TEST_F(PoolTest, PutInstancesToPoolKeepsClonesVisibleUntilReusedOrHidden) {
  Load(2, "");
  Piece* first = pool->Get<Piece>();
  Piece* second = pool->Get<Piece>();
  // Read after the first Get, so the activation by that Get is already included.
  int enables = first->enables;
  pool->PutInstancesToPool();
  EXPECT_EQ(pool->CountInstances(), 0);
  EXPECT_TRUE(first->sceneObject().activeSelf());
  EXPECT_TRUE(second->sceneObject().activeSelf());

  // The clones are free again though still visible, and the one handed out first comes back first,
  // with no further OnEnable.
  EXPECT_EQ(pool->Get<Piece>(), first);
  EXPECT_EQ(first->enables, enables);
  // Only second is still unused at this point, so it alone is switched off.
  pool->HideUnusedInstances();
  EXPECT_FALSE(second->sceneObject().activeSelf());
  EXPECT_TRUE(first->sceneObject().activeSelf());
}

TEST_F(PoolTest, DisposeDestroysTheFreeClonesAndTheNextGetClonesAgain) {
  Load(2, "");
  Piece* held = pool->Get<Piece>();
  // A Ref turns false once its component is destroyed, which the raw pointer could not show.
  Platform::Ref<Piece> watched(held);
  pool->Dispose();
  EXPECT_EQ(pool->CountInstances(), 0);
  // The count drops at once, but the destroyed clones are looked for only after a frame. Both are
  // gone by then, the held one included.
  runner->Step();
  EXPECT_FALSE(watched);
  EXPECT_EQ(content->childCount(), 0);
  ASSERT_NE(pool->Get<Piece>(), nullptr);
  EXPECT_EQ(content->childCount(), 1);
}

TEST_F(PoolTest, ACloneWithoutTheComponentGivesNothing) {
  Load(1, "");
  // The template carries only a Piece. A Get for another type returns null and must not count as
  // an instance handed out.
  EXPECT_EQ(pool->Get<ComponentPoolFactory>(), nullptr);
  EXPECT_EQ(pool->CountInstances(), 0);
}

TEST_F(PoolTest, CreatesNothingWhenClonesWereHandedOutBeforeItsCreation) {
  // An inactive pool is created when it is first switched on.
  Load(3, "", false);
  // Get already works while the pool is inactive, and makes the first clone itself.
  ASSERT_NE(pool->Get<Piece>(), nullptr);
  pool->sceneObject().SetActive(true);
  // One clone, not four: the three asked for by the count are left out because one was already
  // handed out.
  EXPECT_EQ(content->childCount(), 1);
  EXPECT_EQ(pool->CountInstances(), 1);
}

}  // namespace
}  // namespace Game::UI::Pool
