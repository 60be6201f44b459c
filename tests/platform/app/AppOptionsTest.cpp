/*
 * Checks how a list of command line arguments is turned into options, once with every field filled
 * and once with input that must be refused with a message naming the option.
 */
#include "platform/app/AppOptions.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
  AppOptions options;
  std::string error;
  // Stops the test on failure, since the fields would mean nothing then. The values differ from
  // one another, so one stored in the wrong field is noticed.
  ASSERT_TRUE(AppOptions::Parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "d", "--input", "i.json",
                                 "--screenshot", "s.png", "--size", "320x480", "--level", "3", "--report", "r.json",
                                 "--skip-menus", "--assets", "a"},
                                options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDir, "d");
  EXPECT_EQ(options.inputFile, "i.json");
  EXPECT_EQ(options.screenshot, "s.png");
  EXPECT_EQ(options.width, 320);
  EXPECT_EQ(options.height, 480);
  EXPECT_EQ(options.level, 3);
  EXPECT_EQ(options.report, "r.json");
  EXPECT_TRUE(options.skipMenus);
  EXPECT_EQ(options.assets, "a");
  EXPECT_TRUE(options.needsRenderer()) << "a screenshot needs the offscreen renderer, even headless";
  EXPECT_FALSE(options.windowed());
}

TEST(AppOptionsTest, RefusesBadOptionsNamingThem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // "-1" is read as the value of --seed and refused as a number. "10x10" has the right form but is
  // too small. An empty value counts as a missing one.
  const Case cases[] = {
      {{"--fast"}, "--fast: unknown option"},
      {{"--frames"}, "--frames: expects a value"},
      {{"--frames", "0"}, "--frames: expected a whole number of 1 or more"},
      {{"--frames", "12x"}, "--frames: expected a whole number"},
      {{"--seed", "-1"}, "--seed: expected a whole number"},
      {{"--level", "0"}, "--level: expected a level number"},
      {{"--size", "100"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size: expected WIDTHxHEIGHT"},
      {{"--report", ""}, "--report: expects a value"},
  };
  for (const Case& c : cases) {
    AppOptions options;
    std::string error;
    EXPECT_FALSE(AppOptions::Parse(c.arguments, options, error)) << c.arguments[0];
    // rfind() with position 0 can only match at the start, so this is a prefix test: "expected a
    // whole number" also accepts a message that goes on with "of 1 or more".
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
