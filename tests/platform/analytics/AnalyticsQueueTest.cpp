/*
 * Checks the analytics queue through the file it leaves on disk. Tests report events into a
 * temporary folder under a clock that moves when told to, then read the file back as raw text or
 * as one JSON document a line. The file's inode tells an append from a rewrite, and captured log
 * lines show whether lost or dropped events were reported.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsQueue.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

constexpr int64_t kNow = 1709251199999;

class AnalyticsQueueTest : public ::testing::Test {
 protected:
  std::string QueuePath() const { return folder.root() + "/" + AnalyticsQueue::kFileName; }
  std::string Text() const {
    std::string text, error;
    ReadStorageFile(QueuePath(), text, error);
    return text;
  }
  // Each line parsed; a line that is not JSON fails the test.
  std::vector<Json> Events() const {
    std::vector<Json> events;
    std::string text = Text();
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value. It
    // also covers what the loop below leaves out: text after the last line break is not parsed.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the queue ends with a whole line";
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string error;
      auto event = ParseJson(QueuePath(), text.substr(start, end - start), error);
      EXPECT_TRUE(event) << error;
      if (event) events.push_back(*event);
    }
    return events;
  }
  // Identifies the file itself and not its path: appending keeps the inode, while replacing the
  // file with a newly written one changes it.
  ino_t Inode() const {
    struct stat info {};
    stat(QueuePath().c_str(), &info);
    return info.st_ino;
  }
  // The number tells the tests which events survived a trim and in what order.
  static AnalyticsParameters Numbered(int number) { return AnalyticsParameters().Add("n", number); }

  TestSupport::TempAssets folder;
  FixedWallClock clock{kNow};
};

TEST_F(AnalyticsQueueTest, EachEventIsOneLineWithItsTimeNameAndTypedParametersInOrder) {
  AnalyticsQueue queue(folder.root(), clock);
  queue.ReportEvent("level_start", AnalyticsParameters()
                                       .Add("level_count", 1)
                                       .Add("level_number", 3)
                                       .Add("level_name", "level_2")
                                       .Add("level_loop", 1));
  // Moves the second event's time to 1709251199999 + 83700 = 1709251283699, so a time taken once
  // when the queue is opened would be noticed.
  clock.Advance(83'700);
  // Values that strain the format: quotes and a line break, characters of several bytes, a string
  // that looks like a boolean, and a negative number.
  queue.ReportEvent("rewarded_shown", AnalyticsParameters()
                                          .Add("placement", "menu \"main\"\nsecond line")
                                          .Add("connection", false)
                                          .Add("level_name", "\xC3\xA9tape \xF0\x9F\x95\xB5")
                                          .Add("level_random", "False")
                                          .Add("level_number", -1));
  queue.ReportEvent("no_parameters", AnalyticsParameters());

  std::string text = Text();
  // Compared as raw text, which also pins the order of the members and the lack of spaces; parsed
  // JSON would not show the spacing.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            R"({"time":1709251199999,"event":"level_start","parameters":[)"
            R"({"key":"level_count","type":"integer","value":1},)"
            R"({"key":"level_number","type":"integer","value":3},)"
            R"({"key":"level_name","type":"string","value":"level_2"},)"
            R"({"key":"level_loop","type":"integer","value":1}]})"
            "\n");

  std::vector<Json> events = Events();
  ASSERT_EQ(events.size(), 3u) << "a line break inside a value does not split its event";
  // Compared after parsing, so it does not matter whether the file holds the accented letter as
  // its two bytes or as an escape.
  EXPECT_EQ(events[1], Json::parse(R"({"time":1709251283699,"event":"rewarded_shown","parameters":[
      {"key":"placement","type":"string","value":"menu \"main\"\nsecond line"},
      {"key":"connection","type":"boolean","value":false},
      {"key":"level_name","type":"string","value":"\u00e9tape \ud83d\udd75"},
      {"key":"level_random","type":"string","value":"False"},
      {"key":"level_number","type":"integer","value":-1}]})"));
  EXPECT_EQ(events[2]["parameters"], Json::array());
}

TEST_F(AnalyticsQueueTest, AKeyAddedTwiceKeepsItsPlaceAndTakesTheNewValue) {
  AnalyticsParameters parameters;
  // The second "result" replaces the type along with the value, from string to boolean, and stays
  // ahead of "time".
  parameters.Add("result", "win").Add("time", 83).Add("result", true);
  ASSERT_EQ(parameters.items().size(), 2u);
  EXPECT_EQ(parameters.items()[0].key, "result");
  EXPECT_EQ(parameters.items()[0].type, AnalyticsParameters::Type::Boolean);
  EXPECT_TRUE(parameters.items()[0].boolean);
}

TEST_F(AnalyticsQueueTest, EventsAreAppendedAndTheQueueIsTrimmedRarelyToStayWithinItsLimit) {
  constexpr std::size_t kLimit = 4000;
  LogCapture log;
  int rewrites = 0;
  {
    AnalyticsQueue queue(folder.root(), clock, kLimit);
    // Reported before the loop so that the file exists when its inode and text are first taken.
    queue.ReportEvent("e", Numbered(0));
    for (int i = 1; i < 150; ++i) {
      ino_t before = Inode();
      std::string earlier = Text();
      queue.ReportEvent("e", Numbered(i));
      // An event either causes a rewrite, which is counted, or must leave the earlier text as an
      // untouched start of the new one. Checking the size after each event shows that the limit is
      // not exceeded even between trims.
      if (Inode() != before) {
        ++rewrites;
      } else {
        EXPECT_EQ(Text().compare(0, earlier.size(), earlier), 0) << "an append leaves what was there alone";
      }
      ASSERT_LE(std::filesystem::file_size(QueuePath()), kLimit) << "after event " << i;
    }
  }
  // A line is about 70 bytes and a trim frees a quarter of the limit: a rewrite in some 14 events.
  EXPECT_GE(rewrites, 3);
  EXPECT_LE(rewrites, 150 / 10);
  bool reported = false;
  for (const auto& line : log.Lines())
    reported |= line.level == LogLevel::Warning && line.message.find("oldest events are dropped") != std::string::npos;
  EXPECT_TRUE(reported) << "dropping events is logged";

  // A queue opened again goes on appending after the events already there.
  AnalyticsQueue reopened(folder.root(), clock, kLimit);
  // Taken after opening, so that it judges the report alone. The count and limit must leave room
  // for this one event: a trim falling on it would change the inode.
  ino_t before = Inode();
  reopened.ReportEvent("e", Numbered(150));
  EXPECT_EQ(Inode(), before);
  std::vector<Json> events = Events();
  ASSERT_GT(events.size(), 30u);
  // Numbers 0 to 150 make 151 events, so if n are left the first must be 151 - n. With 40 left
  // they run from 111 to 111 + 39 = 150, and a gap or swap shows at its index.
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(events[i]["parameters"][0]["value"], 151 - static_cast<int>(events.size()) + static_cast<int>(i))
        << "the newest events are kept, whole and in order";
}

TEST_F(AnalyticsQueueTest, OpeningTheQueueRepairsACutShortLineAndAnOversizedFile) {
  struct Case {
    const char* name;
    std::size_t lines;
    bool cutShort;
    std::size_t limit;
    const char* warning;
  };
  // The first case stays far below its limit, so its warning comes from the unfinished line; the
  // second has whole lines but too many of them.
  const Case cases[] = {
      {"a crash while appending", 3, true, 4000, "was cut short"},
      {"a smaller limit than the file", 40, false, 1000, "oldest events are dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    {
      // A limit of 1 << 20 bytes is far above what 40 events need, so the writer does not trim.
      // Its scope ends before the file is changed and opened again.
      AnalyticsQueue writer(folder.root(), clock, 1 << 20);
      for (std::size_t i = 0; i < c.lines; ++i) writer.ReportEvent("e", Numbered(static_cast<int>(i)));
      text = Text();
    }
    // Puts the start of an event after the whole lines, without its closing brackets or line
    // break, as an interrupted append would.
    if (c.cutShort) folder.Write(AnalyticsQueue::kFileName, text + R"({"time":1709251199999,"event":"e","para)");

    LogCapture log;
    // The warning is looked for before anything is reported, so the repair must happen while the
    // queue is being opened.
    AnalyticsQueue queue(folder.root(), clock, c.limit);
    bool warned = false;
    for (const auto& line : log.Lines())
      warned |= line.level == LogLevel::Warning && line.message.find(c.warning) != std::string::npos;
    EXPECT_TRUE(warned);
    queue.ReportEvent("after", AnalyticsParameters());
    EXPECT_LE(std::filesystem::file_size(QueuePath()), c.limit);
    std::vector<Json> events = Events();
    // Fatal, because the check on the last but one event would otherwise index before the start.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back()["event"], "after") << "the next event starts a line of its own";
    // The newest whole event must survive the repair: number 2 of three in the first case, 39 of
    // forty in the second.
    EXPECT_EQ(events[events.size() - 2]["parameters"][0]["value"], static_cast<int>(c.lines) - 1);
    // The next case starts without a file; its writer would otherwise append to this one.
    std::filesystem::remove(QueuePath());
  }
}

TEST_F(AnalyticsQueueTest, AnEventLargerThanTheWholeQueueIsDroppedAndReported) {
  // The blob of 400 characters alone exceeds the limit of 300, so no amount of trimming could make
  // room. The file must stay as it was: the small event is not given up for one that cannot be
  // stored.
  AnalyticsQueue queue(folder.root(), clock, 300);
  queue.ReportEvent("small", AnalyticsParameters());
  std::string before = Text();
  LogCapture log;
  queue.ReportEvent("huge", AnalyticsParameters().Add("blob", std::string(400, 'x')));
  EXPECT_TRUE(log.HasError("the analytics event \"huge\" is lost"));
  EXPECT_EQ(Text(), before);
}

TEST_F(AnalyticsQueueTest, AQueueThatCannotBeWrittenLosesEventsWithAnErrorAndRecoversLater) {
  // A directory at the file's path makes writing fail without depending on permissions.
  std::filesystem::create_directories(QueuePath());  // something in the way of the file
  LogCapture log;
  AnalyticsQueue queue(folder.root(), clock);
  queue.ReportEvent("level_start", AnalyticsParameters());
  EXPECT_TRUE(log.HasError("the analytics event \"level_start\" is lost"));

  std::filesystem::remove(QueuePath());
  // The same queue object is used after the obstacle is gone, so an earlier failure must not shut
  // it for good. One event in the file means the lost one is not written later.
  queue.ReportEvent("level_finish", AnalyticsParameters());
  std::vector<Json> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "level_finish");
}

}  // namespace
