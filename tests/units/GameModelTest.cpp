/*
 * Follows the player's record from the preferences store into a GameModel and back to disk as JSON
 * text under one key. Tests put a text into the running store, load it with a config that supplies
 * the starting health, then check the model's members or what a second store reads from disk. A
 * text that cannot be read fully is reported and copied to a file beside the store, and play goes
 * on with whatever could be read or with a new game.
 */
#include "units/GameModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "support/TempAssets.h"
#include "units/config/GameConfig.h"

namespace Game {
namespace {

// An engine with a user data folder, whose preferences store holds the record.
class GameModelTest : public ::testing::Test {
 protected:
  Platform::PreferencesStore& Store() { return runner.engine().preferences(); }
  // The store as the next run of the game reads it from disk.
  // Where a damaged record's text is kept: beside the store, stamped with the run's wall clock.
  std::string Aside() {
    // The stamp comes from the runner's own clock, so a test can work out the name before Load
    // creates the file.
    return data.root() + "/preferences-model-unreadable-" +
           Platform::FormatUtcTimestamp(runner.engine().wallClock().UnixMilliseconds()) + ".json";
  }
  static std::string ReadFile(const std::string& path) {
    std::string text, error;
    EXPECT_EQ(Platform::ReadStorageFile(path, text, error), Platform::StorageRead::Done) << error;
    return text;
  }
  // A second store on the same folder sees only what has reached the disk. The fallback text tells
  // a missing key from an empty value.
  std::string StoredOnDisk() {
    Platform::FixedWallClock clock(0);
    return Platform::PreferencesStore(data.root(), clock).GetString(GameModel::kStoreKey, "<absent>");
  }

  // Declared before the runner, whose initializer needs the folder's path, and destroyed after it.
  TestSupport::TempAssets data;
  Platform::HeadlessRunner runner{Platform::HeadlessRunner::Options{"assets", 1, 1.0f / 60, data.root()}};
  Config::GameConfig config;
};

TEST_F(GameModelTest, ANewGameIsSavedWithAllElevenMembersInOrder) {
  auto model = GameModel::Load(config);
  EXPECT_EQ(StoredOnDisk(), "<absent>") << "loading a new game writes nothing";
  model->Save();
  // The whole text is compared, so the order and spelling of the members are part of the stored
  // format.
  EXPECT_EQ(StoredOnDisk(),
            R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":0,"Level":1,"TotalLevels":10,"Cash":0,)"
            R"("Progress":0,"Hide":false,"Sound":true,"Vibro":true})");

  model->World = 2;
  model->LevelProgress = 9;
  // Level 12 exceeds TotalLevels and Cash is negative: both are stored and read back as they are,
  // without limits.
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
  // 2.9 gives 2, where rounding would give 3.
  config.ParamsMap[Config::GameParam::PlayerHealth] = 2.9f;
  GameModel model(config);
  EXPECT_EQ(model.MaxHealth, 2);
  EXPECT_EQ(model.Health, 2);
  EXPECT_EQ(model.Level, 1);
  EXPECT_EQ(GameModel(config).TotalLevels, 10);
}

TEST_F(GameModelTest, MembersMissingFromTheRecordKeepTheEmptyRecordsValues) {
  Store().SetString(GameModel::kStoreKey, R"({"Level": 4})");
  auto model = GameModel::Load(config);
  EXPECT_EQ(model->Level, 4);
  EXPECT_EQ(model->TotalLevels, 10);
  EXPECT_TRUE(model->Sound);
  EXPECT_TRUE(model->Vibro);
  EXPECT_FALSE(model->Hide);
  // A record without Health gives 0, not the 3 of a new game.
  EXPECT_EQ(model->Health, 0) << "refilled at the level start";
  EXPECT_EQ(model->World, 0);

  // Other members, including a stored "Changed", are ignored.
  Store().SetString(GameModel::kStoreKey, R"({"Changed": 5, "Coins": "x", "Cash": 7, "World": 1})");
  model = GameModel::Load(config);
  EXPECT_EQ(model->Cash, 7);
  EXPECT_EQ(model->World, 1);
  // Missing from this record, so 0, although a new game starts at level 1.
  EXPECT_EQ(model->Level, 0);
}

TEST_F(GameModelTest, ARecordWithoutHealthGetsTheStartingHealthSoItCanBeWon) {
  struct Case {
    const char* stored;
    float configured;
    int32_t maxHealth;
  };
  // A missing, zero or negative MaxHealth is replaced by the configured value. A stored 1 is kept
  // even though the config says 5 and Health is 0.
  const Case cases[] = {
      {R"({"Level": 4})", 3, 3},
      {R"({"Level": 4, "MaxHealth": 0, "Health": 0})", 5, 5},
      {R"({"Level": 4, "MaxHealth": -2147483648})", 3, 3},
      {R"({"Level": 4, "MaxHealth": 1, "Health": 0})", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // GetValue remembers defaults in this map, so it is emptied before each case.
    config.ParamsMap.clear();
    config.ParamsMap[Config::GameParam::PlayerHealth] = c.configured;
    // No Save is needed, because Load reads the running store and not the file.
    Store().SetString(GameModel::kStoreKey, c.stored);
    Platform::LogCapture log;
    auto model = GameModel::Load(config);
    EXPECT_EQ(model->MaxHealth, c.maxHealth);
    EXPECT_EQ(model->Level, 4) << "every other member as stored";
    EXPECT_TRUE(log.Errors().empty());
    std::size_t warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level == Platform::LogLevel::Warning;
    // The case that keeps its stored 1 needs no repair and so logs no warning; the others log
    // exactly one.
    EXPECT_EQ(warnings, c.maxHealth == 1 ? 0u : 1u) << "logged once";
  }
}

TEST_F(GameModelTest, ARecordThatCannotBeReadIsKeptAsideAndGivesANewGame) {
  struct Case {
    const char* stored;
    const char* fault;
  };
  // The texts are broken JSON, JSON that is no object, and brackets nested past the limit of 256.
  // In the first, the n could still begin null, so the fault is found at the o, column 2.
  const std::vector<Case> cases = {
      {"not json at all", "\"model\": line 1, column 2: not valid JSON"},
      {R"({"Level": 4)", "\"model\": line 1"},
      {"[1, 2]", "expected an object, found an array"},
      {"null", "expected an object, found null"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[",
       "nested deeper than 256"},
  };
  const std::string aside = Aside();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store().SetString(GameModel::kStoreKey, c.stored);
    // Puts the text on disk, so the later check can show that Load left it there.
    Store().Save();
    Platform::LogCapture log;
    auto model = GameModel::Load(config);
    // ASSERT, because the messages below index the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError(Store().path())) << log.Errors()[0];
    EXPECT_TRUE(log.HasError(c.fault)) << log.Errors()[0];
    EXPECT_TRUE(log.HasError(aside)) << "the report says where the text went: " << log.Errors()[0];
    EXPECT_EQ(model->Level, 1) << "a new game";
    EXPECT_EQ(model->MaxHealth, 3);
    EXPECT_EQ(ReadFile(aside), c.stored) << "the exact text is kept";
    EXPECT_EQ(StoredOnDisk(), c.stored) << "and stays in the store until the next save";
    // The next case uses the same name, and a file left behind could pass for its copy.
    std::filesystem::remove(aside);
  }

  // An entry that is no text at all is not silently read as no record.
  Store().SetInt(GameModel::kStoreKey, 5);
  Platform::LogCapture log;
  auto model = GameModel::Load(config);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.HasError("\"model\": /: expected the record's text, found 5")) << log.Errors()[0];
  // The number is written to the side file as text.
  EXPECT_EQ(ReadFile(aside), "5");
  EXPECT_EQ(model->Level, 1);
  model->Save();
  // The opening brace, the quoted name of 11 characters and the colon make 13.
  EXPECT_EQ(StoredOnDisk().substr(0, 13), R"({"MaxHealth":)") << "the next save replaces it";
}

TEST_F(GameModelTest, ADamagedRecordPlaysOnWithTheMembersThatReadAndIsKeptAside) {
  // Fractions are cut toward zero, 4.9 to 4 and -7.9 to -7, and numbers out of range stop at the
  // 32-bit limit, 3000000000 at 2147483647. A value of the wrong type counts as missing, so Sound
  // becomes true and Level 0. Even 250.0 is reported, though nothing is lost in reading it.
  struct Case {
    const char* member;
    const char* fault;
    const char* read;  // the record as read, in its stored form
  };
  // Every record holds World 2, MaxHealth 3 and the damaged member.
  const std::vector<Case> cases = {
      {R"("Cash": 250.0)", "/Cash: expected a 32-bit whole number, found 250.0; read as 250",
       R"({"MaxHealth":3,"Health":0,"World":2,"LevelProgress":0,"Level":0,"TotalLevels":10,"Cash":250,)"
       R"("Progress":0,"Hide":false,"Sound":true,"Vibro":true})"},
      {R"("Level": 4.9)", "/Level: expected a 32-bit whole number, found 4.9; read as 4", R"("Level":4,)"},
      {R"("Cash": -7.9)", "read as -7", R"("Cash":-7,)"},
      {R"("Cash": 3000000000)", "/Cash: expected a 32-bit whole number, found 3000000000; read as 2147483647",
       R"("Cash":2147483647,)"},
      {R"("Health": -3000000000)", "read as -2147483648", R"("Health":-2147483648,)"},
      {R"("Progress": 1e300)", "read as 2147483647", R"("Progress":2147483647,)"},
      {R"("Level": "4")", "/Level: expected a whole number, found a string \"4\"", R"("Level":0,)"},
      {R"("LevelProgress": null)", "/LevelProgress: expected a whole number, found null", R"("LevelProgress":0,)"},
      {R"("Sound": 0)", "/Sound: expected true or false, found a number 0", R"("Sound":true,)"},
      {R"("Hide": "true")", "/Hide: expected true or false", R"("Hide":false,)"},
  };
  const std::string aside = Aside();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The damaged member sits between two good ones, so there is something to read on both sides
    // of the fault.
    const std::string stored = std::string(R"({"World": 2, )") + c.member + R"(, "MaxHealth": 3})";
    Store().SetString(GameModel::kStoreKey, stored);
    Store().Save();
    Platform::LogCapture log;
    auto model = GameModel::Load(config);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError(Store().path() + ": \"model\": ")) << log.Errors()[0];
    EXPECT_TRUE(log.HasError(c.fault)) << log.Errors()[0];
    EXPECT_TRUE(log.HasError(aside)) << log.Errors()[0];
    EXPECT_EQ(ReadFile(aside), stored) << "the exact text is kept";
    EXPECT_EQ(model->World, 2);
    EXPECT_EQ(model->MaxHealth, 3);
    // Looks for a fragment of the stored form, which shows the value and its JSON type together.
    EXPECT_NE(model->ToJson().find(c.read), std::string::npos) << model->ToJson();
    std::filesystem::remove(aside);
  }
}

TEST_F(GameModelTest, RemoveDeletesTheRecordFromDisk) {
  GameModel::Load(config)->Save();
  // Remove reaches the disk by itself; no Save follows it.
  GameModel::Load(config)->Remove();
  EXPECT_EQ(StoredOnDisk(), "<absent>");
}

TEST_F(GameModelTest, SetChangedRaisesChangedOnlyWhenSomeoneListens) {
  GameModel model;
  // With nobody subscribed the call simply returns, and it is not replayed to the listener added
  // later, whose count is 1.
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
