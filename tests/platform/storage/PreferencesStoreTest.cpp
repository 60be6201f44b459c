/*
 * Exercises a store of strings and 32-bit integers kept in one JSON file, from plain reloads to
 * torn writes and damaged content. The fixture gives each test a folder and a clock fixed at kNow,
 * so the names of files kept aside are predictable. Tests mostly write through one store, or plant
 * a raw file, and then construct another on the same folder, since loading and its error reports
 * happen in the constructor. Write failures are forced with a file-size limit on the process, with
 * SIGXFSZ either killing a child or ignored.
 */
#include <climits>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// 2024-02-29 23:59:59.999 UTC.
constexpr int64_t kNow = 1709251199999;

class PreferencesStoreTest : public ::testing::Test {
 protected:
  std::string Read(const std::string& path) {
    std::string text, error;
    EXPECT_EQ(ReadStorageFile(path, text, error), StorageRead::Done) << error;
    return text;
  }
  std::string StorePath() const { return folder.root() + "/" + PreferencesStore::kFileName; }

  TestSupport::TempAssets folder;
  FixedWallClock clock{kNow};
};

// A soft file-size limit for this process, lifted again at the end of the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Only the soft limit changes. The hard limit stays as it was saved, so the destructor may
    // raise the soft one again without privileges.
    getrlimit(RLIMIT_FSIZE, &_saved);
    rlimit limited = _saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_saved); }

 private:
  rlimit _saved;
};

TEST_F(PreferencesStoreTest, StringsAndIntegersSurviveASaveAndReload) {
  // The control entry gives its length because of the NUL inside: with the separators counted, the
  // text up to nul is 19 bytes, and the NUL and end make it 23. A plain literal would stop at 19.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"model", R"({"MaxHealth":3,"Level":4,"Sound":true})"},
      {"quotes", "she said \"run\" \\ and 'hid'"},
      {"unicode", "contrat \xC3\xA9tape \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x95\xB5"},
      {"control", std::string("line\nbreak\ttab\x01 nul\0end", 23)},
      {"empty", ""},
      {"cl\xC3\xA9 \"quoted\"", "a key may hold anything too"},
  };
  const std::vector<std::pair<std::string, int>> integers = {
      {"gamesPlayedSaveName", 7}, {"lowest", INT_MIN}, {"highest", INT_MAX}, {"minus", -1}, {"zero", 0}};
  // The data folder need not exist yet (a fresh --data-dir), and SDL's ends with a separator.
  std::string data = folder.root() + "/fresh/data/";
  {
    PreferencesStore store(data, clock);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    for (const auto& [key, value] : integers) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore reloaded(data, clock);
  EXPECT_EQ(reloaded.path(), data + PreferencesStore::kFileName);
  for (const auto& [key, value] : strings) EXPECT_EQ(reloaded.GetString(key), value) << key;
  // No entry holds 99, so a lost entry shows up as the default. With a default of 0, losing the
  // entry named zero would go unnoticed.
  for (const auto& [key, value] : integers) EXPECT_EQ(reloaded.GetInt(key, 99), value) << key;

  std::string error;
  auto file = ParseJson(reloaded.path(), Read(reloaded.path()), error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE((*file)["model"].is_string()) << "the stored record stays a text, not a nested object";
  EXPECT_TRUE((*file)["lowest"].is_number_integer());
  EXPECT_EQ(file->begin().key(), "model") << "entries are written in the order they were first set";
}

TEST_F(PreferencesStoreTest, ReadsOfAMissingKeyOrOfTheOtherTypeGiveTheDefault) {
  PreferencesStore store(folder.root(), clock);
  store.SetString("text", "12");
  store.SetInt("number", 12);

  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("absent", 5), 5);
  EXPECT_EQ(store.GetInt("text", 5), 5) << "a string that looks like a number is still a string";
  EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
  EXPECT_TRUE(store.HasKey("text"));
  EXPECT_TRUE(store.HasKey("number"));

  store.SetInt("text", 3);
  EXPECT_EQ(store.GetInt("text"), 3) << "setting replaces the entry whatever type it held";
  EXPECT_EQ(store.GetString("text", "fallback"), "fallback");
}

TEST_F(PreferencesStoreTest, ChangesReachTheFileOnlyWhenSaved) {
  {
    PreferencesStore store(folder.root(), clock);
    store.SetInt("kept", 1);
    store.SetInt("deleted", 2);
    store.SetString("model", "{}");
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 3);
    // Both changes made after the save are dropped with the store, so the next one still reads
    // deleted as 2: destruction does not save.
    store.DeleteKey("deleted");
  }
  {
    PreferencesStore store(folder.root(), clock);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetInt("deleted"), 2);
    store.DeleteKey("deleted");
    ASSERT_TRUE(store.Save());
  }
  {
    PreferencesStore store(folder.root(), clock);
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetInt("kept"), 1);
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore store(folder.root(), clock);
  EXPECT_FALSE(store.HasKey("kept"));
  EXPECT_FALSE(store.HasKey("model"));
}

TEST_F(PreferencesStoreTest, ACrashInTheMiddleOfASaveLeavesThePreviousRecord) {
  {
    PreferencesStore store(folder.root(), clock);
    store.SetString("model", R"({"Level":4})");
    ASSERT_TRUE(store.Save());
  }
  std::string previous = Read(StorePath());

  // The child saves a record bigger than it may write; the kernel kills it with SIGXFSZ inside
  // the save, as a crash or a flat battery would, with the new text half written.
  constexpr rlim_t kLimit = 4096;
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A core size of 0 keeps the child's death by signal from leaving a core file.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The default action of SIGXFSZ ends the process. If the child inherited an ignored signal,
    // the write would merely fail and the child would run on to _exit.
    std::signal(SIGXFSZ, SIG_DFL);
    PreferencesStore store(folder.root(), clock);
    store.SetString("model", std::string(64 * 1024, 'x'));
    FileSizeLimit limit(kLimit);
    store.Save();
    // Reached only if the save was not cut short. _exit skips the exit handlers and destructors
    // copied from the parent, so the child runs none of the parent's clean-up and none of its
    // remaining tests.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut short";

  std::string temp = StorageTempPath(StorePath());
  ASSERT_TRUE(StorageFileExists(temp)) << "the crash leaves the torn text behind";
  // The text is written up to the limit and cut there, so the torn file holds exactly 4096 bytes
  // of a record of more than 65,536.
  EXPECT_EQ(std::filesystem::file_size(temp), kLimit);
  EXPECT_EQ(Read(StorePath()), previous) << "the store file was never touched";

  LogCapture log;
  PreferencesStore store(folder.root(), clock);
  EXPECT_EQ(store.GetString("model"), R"({"Level":4})");
  EXPECT_TRUE(log.Errors().empty());
  store.SetInt("after", 1);
  ASSERT_TRUE(store.Save()) << "the torn temporary file does not stand in the way of the next save";
  EXPECT_FALSE(StorageFileExists(temp));
  EXPECT_EQ(PreferencesStore(folder.root(), clock).GetInt("after"), 1);
}

TEST_F(PreferencesStoreTest, AFailedSaveIsReportedKeepsThePreviousRecordAndRetriesLater) {
  {
    PreferencesStore store(folder.root(), clock);
    store.SetInt("cash", 10);
    ASSERT_TRUE(store.Save());
  }
  std::string previous = Read(StorePath());

  PreferencesStore store(folder.root(), clock);
  store.SetString("model", std::string(64 * 1024, 'x'));
  LogCapture log;
  // A full device: the write fails part way through with EFBIG instead of a signal.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(store.Save());
  }
  // The old handler returns only once the limit is lifted, so no write can meet the limit while
  // the signal is active.
  std::signal(SIGXFSZ, handler);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.HasError(StorageTempPath(StorePath()) + ": cannot write"));
  EXPECT_FALSE(StorageFileExists(StorageTempPath(StorePath()))) << "a failed save cleans up after itself";
  EXPECT_EQ(Read(StorePath()), previous);

  ASSERT_TRUE(store.Save()) << "the change is still pending and goes out with the next save";
  PreferencesStore reloaded(folder.root(), clock);
  EXPECT_EQ(reloaded.GetString("model").size(), 64u * 1024);
  EXPECT_EQ(reloaded.GetInt("cash"), 10);
}

TEST_F(PreferencesStoreTest, AnUnreadableStoreIsReportedKeptAsideAndReplacedByAnEmptyOne) {
  struct Case {
    std::string text;
    std::string fault;
  };
  // A record holding more than a store may: one long string entry.
  const std::string large = R"({"model": ")" + std::string(PreferencesStore::kMaxFileBytes, 'x') + R"("})";
  const Case cases[] = {
      {"", "line 1, column 1: not valid JSON"},
      {R"({"model": "{\"Level\": 4}", "cash": 1)", "not valid JSON"},
      {"not json at all", "line 1, column 2: not valid JSON"},
      {R"(["model"])", "/: expected an object of entries, found an array"},
      // 100 KB of nesting used to crash every start, and nothing was kept aside.
      {std::string(50000, '[') + std::string(50000, ']'), "line 1, column 257: nested deeper than 256"},
      {R"({"model": )" + std::string(300, '[') + std::string(300, ']') + "}", "nested deeper than 256"},
      {large, "holds more than the 1048576 bytes such a file may hold"},
  };
  const std::string aside = folder.root() + "/preferences-unreadable-20240229T235959.999Z.json";
  for (const Case& c : cases) {
    // The trace is cut to 40 characters because some of the texts run to 100,000 bytes and more.
    SCOPED_TRACE(c.text.substr(0, 40));
    folder.Write(PreferencesStore::kFileName, c.text);
    LogCapture log;
    {
      PreferencesStore store(folder.root(), clock);
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_TRUE(log.HasError(StorePath() + ": ")) << log.Errors()[0];
      EXPECT_TRUE(log.HasError(c.fault)) << log.Errors()[0];
      EXPECT_TRUE(log.HasError(aside)) << "the report says where the file went: " << log.Errors()[0];
      EXPECT_FALSE(store.HasKey("model"));
      EXPECT_FALSE(store.HasKey("cash"));
      EXPECT_FALSE(StorageFileExists(StorePath()));
      EXPECT_TRUE(Read(aside) == c.text) << "the bad file is kept byte for byte";

      store.SetInt("cash", 5);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(PreferencesStore(folder.root(), clock).GetInt("cash"), 5) << "the game goes on with a new store";
    EXPECT_TRUE(Read(aside) == c.text) << "saving the new store leaves the kept file alone";
    // The clock stands still, so the name is the same for every case; left in place, this file
    // would push the next case's to a numbered name.
    std::filesystem::remove(aside);
  }
}

TEST_F(PreferencesStoreTest, ABadEntryIsKeptAsideOnItsOwnAndTheOthersAreUsed) {
  struct Case {
    const char* member;
    const char* aside;
    const char* fault;
  };
  // The aside field is the key as it appears in the file name, while the fault names it as a JSON
  // Pointer: a/b becomes a_b in one and a~1b in the other. In sp__cial__k_ the accented letter
  // gives two underscores, one for each UTF-8 byte, and the space and the two quotes give one
  // each. The big and small values lie just one beyond INT_MAX and INT_MIN.
  const Case cases[] = {
      {R"("cash": 2.50)", "cash", "/cash: expected a string or a 32-bit integer, found a fractional number"},
      {R"("Vibro": true)", "Vibro", "/Vibro: expected a string or a 32-bit integer, found a boolean"},
      {"\"level\": {\n    \"at\": [4, \"}\"]\n  }", "level",
       "/level: expected a string or a 32-bit integer, found an object"},
      {R"("a/b": null)", "a_b", "/a~1b: expected a string or a 32-bit integer, found null"},
      {R"("big": 2147483648)", "big", "/big: expected a string or a 32-bit integer, found an integer beyond 32 bits"},
      {R"("small": -2147483649)", "small", "found an integer beyond 32 bits"},
      {R"("sp\u00e9cial \"k\"": [])", "sp__cial__k_", "found an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The bad entry sits between two good ones, so reading must go on past it, and its text must
    // be cut out without the comma or line break around it.
    const std::string text = std::string(R"({"model": "{\"Level\":4}",)") + "\n  " + c.member + R"(, "games": 7})";
    folder.Write(PreferencesStore::kFileName, text);
    const std::string aside =
        folder.root() + "/preferences-" + c.aside + "-unreadable-20240229T235959.999Z.json";
    {
      LogCapture log;
      PreferencesStore store(folder.root(), clock);
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_TRUE(log.HasError(StorePath() + ": ")) << log.Errors()[0];
      EXPECT_TRUE(log.HasError(c.fault)) << log.Errors()[0];
      EXPECT_TRUE(log.HasError(aside)) << "the report says where the entry went: " << log.Errors()[0];
      EXPECT_EQ(store.GetString("model"), R"({"Level":4})") << "the other entries are used";
      EXPECT_EQ(store.GetInt("games"), 7);
      EXPECT_EQ(Read(aside), std::string("{") + c.member + "}\n") << "the entry's own text is kept";
    }
    LogCapture log;
    // A second load shows that the first one rewrote the file although the test never called Save:
    // the bad entry is gone and games is still there.
    PreferencesStore again(folder.root(), clock);
    EXPECT_TRUE(log.Errors().empty()) << "the store no longer holds the entry it kept aside";
    EXPECT_EQ(again.GetInt("games"), 7);
    std::filesystem::remove(aside);
  }
}

TEST_F(PreferencesStoreTest, ManyBadEntriesAreKeptTogetherInOneFile) {
  // 40,000 bad entries in a file under the size limit: one file, one report, no search per entry.
  std::string text = R"({"model": "{}")";
  // Builds the expected kept-aside file next to the input: the same members, but joined by a comma
  // and a space instead of the comma and line break used in the store.
  std::string kept = "{";
  for (int i = 0; i < 40000; ++i) {
    const std::string member = "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ".5";
    text += ",\n" + member;
    kept += (i ? ", " : "") + member;
  }
  folder.Write(PreferencesStore::kFileName, text + "}");
  LogCapture log;
  PreferencesStore store(folder.root(), clock);
  ASSERT_EQ(log.Errors().size(), 1u);
  // The report spells out five faults, k0 to k4, and counts the rest: 40000 - 5 = 39995.
  EXPECT_TRUE(log.HasError("/k4: expected a string or a 32-bit integer, found a fractional number; and 39995 more"));
  EXPECT_EQ(store.GetString("model"), "{}");
  EXPECT_EQ(Read(folder.root() + "/preferences-entries-unreadable-20240229T235959.999Z.json"), kept + "}\n");
}

TEST_F(PreferencesStoreTest, ABadEntryThatCannotBeKeptAsideStaysInTheStore) {
  folder.Write(PreferencesStore::kFileName, R"({"cash": 2.5, "big": 4294967304, "games": 7})");
  // A full device: every write fails.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  // Held by pointer so that the store is constructed under the limit but outlives it, and can then
  // be read and saved normally.
  std::unique_ptr<PreferencesStore> store;
  {
    // With one byte allowed, the kept-aside file cannot be written whole, so the store has to hold
    // on to the bad entries itself.
    FileSizeLimit limit(1);
    LogCapture log;
    store = std::make_unique<PreferencesStore>(folder.root(), clock);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("/cash: expected a string or a 32-bit integer, found a fractional number; ")) << log.Errors()[0];
    EXPECT_TRUE(log.HasError("/big: expected")) << log.Errors()[0];
    EXPECT_TRUE(log.HasError("; its text could not be kept aside")) << log.Errors()[0];
  }
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(store->GetInt("games"), 7);
  // 4294967304 is 2^32 + 8, so cut to 32 bits it would read as 8; getting the default of -1 shows
  // that it was not cut.
  EXPECT_EQ(store->GetInt("big", -1), -1) << "an integer beyond 32 bits is not read as a wrapped one";
  EXPECT_EQ(store->GetInt("cash", -1), -1);
  store->SetInt("games", 8);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Read(StorePath()), "{\n  \"cash\": 2.5,\n  \"big\": 4294967304,\n  \"games\": 8\n}\n")
      << "the entries are written back as they were";
}

TEST_F(PreferencesStoreTest, StoresBrokenInTheSameMillisecondAreKeptUnderDistinctNames) {
  const std::string aside = folder.root() + "/preferences-unreadable-20240229T235959.999Z";
  for (const char* text : {"first", "second", "third"}) {
    folder.Write(PreferencesStore::kFileName, text);
    LogCapture log;
    // Constructing the store is enough to move the file aside, as none of the texts is valid JSON.
    // All three get the same timestamp, so the first takes the plain name and the later ones get
    // -2 and -3.
    PreferencesStore store(folder.root(), clock);
  }
  EXPECT_EQ(Read(aside + ".json"), "first");
  EXPECT_EQ(Read(aside + "-2.json"), "second");
  EXPECT_EQ(Read(aside + "-3.json"), "third");
}

TEST(WallClockTest, TimestampsAreUtcCalendarTimesToTheMillisecond) {
  // The cases sit on calendar edges: one millisecond after kNow turns 29 February into 1 March,
  // 2000 is a leap year although it is divisible by 100, and -1 has to round down into 1969, not
  // towards zero.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "19700101T000000.000Z"},
      {kNow, "20240229T235959.999Z"},
      {kNow + 1, "20240301T000000.000Z"},
      {951782400000, "20000229T000000.000Z"},
      {4102444800000, "21000101T000000.000Z"},
      {-1, "19691231T235959.999Z"},
  };
  for (const auto& [milliseconds, text] : cases) EXPECT_EQ(FormatUtcTimestamp(milliseconds), text) << milliseconds;
}

}  // namespace
