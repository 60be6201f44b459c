#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "support/GameRun.h"
#include "support/LevelRoute.h"
#include "support/TempAssets.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/LevelView.h"

// Every save of the preferences store ends in a rename of its finished temporary file over the
// store file. This test program takes the place of the C library's rename: while a test listens,
// each store text about to be renamed into place is recorded. A crash at any moment leaves on disk
// either the record before a save or the one a save renamed, so these are all a player can ever
// come back to.
namespace {
std::vector<std::string>* g_renamedStores = nullptr;
}  // namespace

extern "C" int rename(const char* from, const char* to) {
  const std::string target = to;
  const std::string suffix = std::string("/") + Platform::PreferencesStore::kFileName;
  if (g_renamedStores && target.size() >= suffix.size() &&
      target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0) {
    std::string text, error;
    if (Platform::ReadStorageFile(from, text, error) == Platform::StorageRead::Done) g_renamedStores->push_back(text);
  }
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

using Platform::Vector2;

const Vector2 kStart{540, 460};
const Vector2 kThumb{540, 700};
const Vector2 kStickUp{540, 800};

// Records as they are stored, read back and played from, on the real game scene and levels.
class StoredRecordTest : public ::testing::Test {
 protected:
  StoredRecordTest() { twoLevels.CopyShippedAssetsEndingAtLevel(2); }
  ~StoredRecordTest() override { g_renamedStores = nullptr; }

  void Store(const std::string& record) { TestSupport::GameRun::StoreRecord(data.root(), record); }
  // The "model" entry as the next run reads it.
  std::string StoredModel() {
    Platform::FixedWallClock clock(0);
    return Platform::PreferencesStore(data.root(), clock).GetString(Game::GameModel::kStoreKey);
  }

  Injection::Context& Context() { return *game->start()->Context(); }
  Game::UI::GameHud& Hud() { return *Game::UI::GameHud::instance; }
  Game::Player::PlayerView& Player() { return Context().Get<Game::GameManager>().Player()->View(); }
  std::string Label(const std::string& path) {
    Platform::SceneObject* found = Hud().sceneObject().scene().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->GetComponent<Platform::Text>()->text() : "";
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) { return game->StepUntil(done, seconds); }

  // From the start of the game to the level being played; the bonus choices are had in advance.
  void StartLevel(const std::string& assetsRoot = "assets") {
    game = std::make_unique<TestSupport::GameRun>(data.root(), assetsRoot);
    game->Open();
    game->runner->Step();
    game->SkipBonusChoices();
    ASSERT_TRUE(StepUntil(
        [&] {
          return game->InState<Game::States::GamePlayState>() &&
                 !Hud().sceneObject().scene().Find("Transition")->activeInHierarchy();
        },
        10));
    ASSERT_TRUE(Hud().mainMenu->activeSelf());
    game->Tap(kStart);
    ASSERT_TRUE(Hud().gameMenu->activeSelf());
  }

  // Walks to the lift and waits until the next level is being played.
  void WinTheLevel() {
    Platform::Ref<Game::LevelView> won = Game::LevelView::instance;
    const Game::LiftView& lift = *won->Lift;
    const auto route = TestSupport::Route(game->engine(), lift.sceneObject().scene(), Player().Position(), lift.Position());
    ASSERT_TRUE(TestSupport::Steer(
        *game->runner, kThumb, kStickUp.y - kThumb.y, [&] { return Player().Position(); }, route,
        [&] { return Vector2::Distance(Player().Position(), lift.Position()) <= lift.Radius; }, 30));
    game->runner->SetPointer(false, kStickUp);
    ASSERT_TRUE(StepUntil(
        [&] { return !won && game->InState<Game::States::GamePlayState>() && Game::LevelView::instance; }, 10));
  }

  TestSupport::TempAssets data;
  // A build that ends with the second level, whose way to the lift is open: winning it wins the
  // build's last level. Declared before the game, which must go first.
  TestSupport::TempAssets twoLevels;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(StoredRecordTest, EverySaveStoresTheWholeRecordNeverAHalfDoneOne) {
  // Both switches off, on the last level of the build at the last stage of a contract.
  Store(R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":9,"Level":2,"TotalLevels":10,"Cash":4,)"
        R"("Progress":0,"Hide":false,"Sound":false,"Vibro":false})");
  std::vector<std::string> renamed;
  g_renamedStores = &renamed;
  StartLevel(twoLevels.root());
  WinTheLevel();
  g_renamedStores = nullptr;

  ASSERT_GE(renamed.size(), 3u) << "the level start, the won level and the next level start save";
  const int levels = Platform::SceneManager::sceneCountInBuildSettings();
  for (const std::string& text : renamed) {
    std::string error;
    auto store = Platform::ParseJson("preferences.json", text, error);
    ASSERT_TRUE(store) << error;
    auto record = Platform::ParseJson("model", (*store)["model"].get<std::string>(), error);
    ASSERT_TRUE(record) << error;
    SCOPED_TRACE(record->dump());
    EXPECT_EQ((*record)["Sound"], false) << "a switch is never stored inverted";
    EXPECT_EQ((*record)["Vibro"], false);
    const int level = (*record)["Level"].get<int>();
    EXPECT_TRUE(level >= 1 && level < levels) << "no stored level lies past the build";
  }
  EXPECT_EQ(StoredModel(),
            R"({"MaxHealth":3,"Health":3,"World":1,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":4,)"
            R"("Progress":1,"Hide":false,"Sound":false,"Vibro":false})");
  EXPECT_FALSE(Platform::Haptics::enabled()) << "the switches show and apply the stored values";
  Platform::Haptics::SetEnabled(true);
}

TEST_F(StoredRecordTest, ARecordWithoutHealthIsPlayedAndWonAtTheLift) {
  // The shape of a record that holds the level alone.
  Store(R"({"Level":1})");
  StartLevel();
  EXPECT_EQ(Context().Get<Game::GameModel>().Health, 3) << "refilled to the starting health";
  WinTheLevel();
  EXPECT_EQ(StoredModel(),
            R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":1,"Level":2,"TotalLevels":10,"Cash":0,)"
            R"("Progress":1,"Hide":false,"Sound":true,"Vibro":true})");
}

TEST_F(StoredRecordTest, ADamagedRecordIsKeptAsideAndPlayedOnWithWhatThePlayerEarned) {
  const std::string damaged =
      R"({"MaxHealth":3,"Health":3,"World":1,"LevelProgress":4,"Level":2,"TotalLevels":10,"Cash":250.0,)"
      R"("Progress":"one","Hide":false,"Sound":true,"Vibro":false})";
  Store(damaged);
  StartLevel();
  EXPECT_EQ(Label("HUD/Game Menu/Top/Contract"), "CONTRACT 2");
  EXPECT_EQ(Label("HUD/Game Menu/Top/Stage"), "STAGE 5");
  EXPECT_EQ(Label("HUD/Game Menu/Cash/Count"), "250");
  EXPECT_EQ(Platform::SceneManager::GetSceneAt(1).buildIndex(), 2);
  // The level start saves what was read: Progress, which did not read, is the empty record's 0.
  EXPECT_EQ(StoredModel(),
            R"({"MaxHealth":3,"Health":3,"World":1,"LevelProgress":4,"Level":2,"TotalLevels":10,"Cash":250,)"
            R"("Progress":0,"Hide":false,"Sound":true,"Vibro":false})");
  const std::string aside = data.root() + "/preferences-model-unreadable-" +
                            Platform::FormatUtcTimestamp(game->engine().wallClock().UnixMilliseconds()) + ".json";
  std::string kept, error;
  ASSERT_EQ(Platform::ReadStorageFile(aside, kept, error), Platform::StorageRead::Done) << error;
  EXPECT_EQ(kept, damaged) << "the exact text is kept";
}

TEST_F(StoredRecordTest, CountsAtTheEndOfTheirRangeAreHeldThereNotWrapped) {
  Store(R"({"MaxHealth":3,"Health":3,"World":2147483647,"LevelProgress":2147483647,"Level":2,"TotalLevels":10,)"
        R"("Cash":2147483647,"Progress":2147483647})");
  StartLevel(twoLevels.root());
  EXPECT_EQ(Label("HUD/Game Menu/Top/Contract"), "CONTRACT 2147483647");
  EXPECT_EQ(Label("HUD/Game Menu/Top/Stage"), "STAGE 2147483647");
  WinTheLevel();
  // Past the last stage: the next contract, which cannot count further.
  EXPECT_EQ(StoredModel(),
            R"({"MaxHealth":3,"Health":3,"World":2147483647,"LevelProgress":0,"Level":1,"TotalLevels":10,)"
            R"("Cash":2147483647,"Progress":0,"Hide":false,"Sound":true,"Vibro":true})");
}

}  // namespace
