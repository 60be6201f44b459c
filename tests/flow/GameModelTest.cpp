/*
 * Checks how the game's record is loaded from the preferences store, saved and removed, and which
 * values a model gets when the record is absent, partial or unreadable. Tests put raw JSON under
 * the store key or save a model, then compare the loaded members or the text on disk. Loading
 * reads the engine's store, including values set there but not yet saved, while the disk checks
 * see only what has been written out. The config supplies the health of a new game.
 */
#include "flow/GameModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/config/GameConfig.h"
#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/storage/PreferencesStore.h"
#include "support/TempAssets.h"

namespace Game {
namespace {

// An engine with a user data folder, whose preferences store holds the record.
class GameModelTest : public ::testing::Test {
 protected:
  Platform::PreferencesStore& Store() { return runner.engine().preferences(); }
  // The store as the next run of the game reads it from disk.
  std::string StoredOnDisk() {
    // A second store opened on the same folder cannot see unsaved changes of the engine's store.
    // The fallback text tells a missing key from an empty record.
    Platform::FixedWallClock clock(0);
    return Platform::PreferencesStore(data.root(), clock).GetString(GameModel::kStoreKey, "<absent>");
  }

  // Must stay declared before the runner, whose initializer uses its root, and so it also outlives
  // the runner.
  TestSupport::TempAssets data;
  Platform::HeadlessRunner runner{Platform::HeadlessRunner::Options{"assets", 1, 1.0f / 60, data.root()}};
  Config::GameConfig config;
};

TEST_F(GameModelTest, ANewGameIsSavedWithAllElevenMembersInOrder) {
  auto model = GameModel::Load(config);
  EXPECT_EQ(StoredOnDisk(), "<absent>") << "loading a new game writes nothing";
  model->Save();
  EXPECT_EQ(StoredOnDisk(),
            R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":0,)"
            R"("Progress":0,"Hide":false,"Sound":true,"Vibro":true})");

  // Values are written as they stand: neither the negative cash nor a level of 12 against a total
  // of 10 is clamped, on saving or on loading.
  model->World = 2;
  model->LevelProgress = 9;
  model->Level = 12;
  model->Cash = -5;
  model->Progress = 1;
  model->Hide = true;
  model->Sound = false;
  model->Save();
  EXPECT_EQ(StoredOnDisk(),
            R"({"MaxHealth":3,"Health":3,"World":2,"LevelProgress":9,"Level":12,"TotalLevels":10,"Cash":-5,)"
            R"("Progress":1,"Hide":true,"Sound":false,"Vibro":true})");
  auto again = GameModel::Load(config);
  EXPECT_EQ(again->ToJson(), model->ToJson());
}

TEST_F(GameModelTest, NewGameHealthIsTheWholePartOfTheConfiguredValue) {
  // 2.9 tells cutting off from rounding, which would give 3.
  config.ParamsMap[Config::GameParam::PlayerHealth] = 2.9f;
  GameModel model(config);
  EXPECT_EQ(model.MaxHealth, 2);
  EXPECT_EQ(model.Health, 2);
  EXPECT_EQ(model.Level, 1);
  EXPECT_EQ(GameModel(config).TotalLevels, 10);
}

TEST_F(GameModelTest, MembersMissingFromTheRecordKeepTheEmptyRecordsValues) {
  // A record that can be read is not topped up from the config: without MaxHealth it yields 0, not
  // a new game's 3. TotalLevels, Sound and Vibro have nonzero defaults of their own.
  Store().SetString(GameModel::kStoreKey, R"({"Level": 4})");
  auto model = GameModel::Load(config);
  EXPECT_EQ(model->Level, 4);
  EXPECT_EQ(model->TotalLevels, 10);
  EXPECT_TRUE(model->Sound);
  EXPECT_TRUE(model->Vibro);
  EXPECT_FALSE(model->Hide);
  EXPECT_EQ(model->MaxHealth, 0);
  EXPECT_EQ(model->Health, 0);
  EXPECT_EQ(model->World, 0);

  // Other members, including a stored "Changed", are ignored.
  Store().SetString(GameModel::kStoreKey, R"({"Changed": 5, "Coins": "x", "Cash": 7, "World": 1})");
  model = GameModel::Load(config);
  // The text in "Coins" is no error because that member is unknown; a wrong type in a known member
  // is one. Level is 0, neither the 4 of the record before nor a new game's 1, since each load
  // starts from an empty record.
  EXPECT_EQ(model->Cash, 7);
  EXPECT_EQ(model->World, 1);
  EXPECT_EQ(model->Level, 0);
}

TEST_F(GameModelTest, AnUnreadableRecordIsReportedAndGivesANewGameUntilTheNextSave) {
  struct Case {
    const char* stored;
    const char* fault;
  };
  // Each fault is a fragment of the expected message. Text that does not parse is reported by key
  // and line, a wrong member by its path. 3000000000 lies beyond the 32-bit maximum of 2147483647
  // and is reported instead of wrapping round.
  const std::vector<Case> cases = {
      {"not json at all", "\"model\": line 1"},
      {R"({"Level": 4)", "\"model\": line 1"},
      {"[1, 2]", "expected an object, found an array"},
      {"null", "expected an object, found null"},
      {R"({"Level": "4"})", "/Level: expected a whole number, found a string \"4\""},
      {R"({"Level": 4.5})", "/Level: expected a whole number, found a number 4.5"},
      {R"({"Cash": 3000000000})", "/Cash: expected a 32-bit whole number, found 3000000000"},
      {R"({"Health": -3000000000})", "/Health: expected a 32-bit whole number"},
      {R"({"Sound": 1})", "/Sound: expected true or false, found a number 1"},
      {R"({"Vibro": "true"})", "/Vibro: expected true or false"},
      {R"({"World": null})", "/World: expected a whole number, found null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store().SetString(GameModel::kStoreKey, c.stored);
    // Written to disk before loading, so that the last check of the pass can show that loading
    // left the bad text alone.
    Store().Save();
    // A new capture for each case, so the count of one error covers this load only.
    Platform::LogCapture log;
    auto model = GameModel::Load(config);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError(Store().path())) << log.Errors()[0];
    EXPECT_TRUE(log.HasError(c.fault)) << log.Errors()[0];
    EXPECT_EQ(model->Level, 1) << "a new game";
    EXPECT_EQ(model->MaxHealth, 3);
    EXPECT_EQ(StoredOnDisk(), c.stored) << "the bad text is kept";
  }
  // The store still holds the last bad record, so this load gives a new game, and saving it
  // overwrites the text. The 13 characters are exactly the length of the expected opening.
  GameModel::Load(config)->Save();
  EXPECT_EQ(StoredOnDisk().substr(0, 13), R"({"MaxHealth":)") << "the next save replaces it";
}

TEST_F(GameModelTest, RemoveDeletesTheRecordFromDisk) {
  GameModel::Load(config)->Save();
  // A different model from the one that saved removes the record: removal goes by the store key,
  // and it reaches the disk without a separate save.
  GameModel::Load(config)->Remove();
  EXPECT_EQ(StoredOnDisk(), "<absent>");
}

TEST_F(GameModelTest, SetChangedRaisesChangedOnlyWhenSomeoneListens) {
  GameModel model;
  // With no handler attached this must simply return. The later count of 1 also shows that the
  // early call was not kept for the listener.
  model.SetChanged();
  struct Listener {
    int calls = 0;
    void OnChanged() { ++calls; }
  } listener;
  model.Changed += Core::Handler::Of<&Listener::OnChanged>(&listener);
  model.SetChanged();
  EXPECT_EQ(listener.calls, 1);
}

}  // namespace
}  // namespace Game
