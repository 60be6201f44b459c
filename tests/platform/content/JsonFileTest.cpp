/*
 * Checks ParseJson against the Json library's own parser on good text and against fixed messages
 * on bad text. Accepted text must give the same value with its members in the same order. Refused
 * text must give the file name and the line and column, except that text over the size limit is
 * reported by its byte count. The depth and byte limits are each tested at the limit and one past
 * it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/JsonFile.h"

using namespace Platform;

namespace {

std::string Nested(std::size_t depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonFileTest, ReadsWhatTheLibraryReadsInTheSameOrderAndTypes) {
  // Every kind of value, members out of alphabetical order, and a member given twice, in a small
  // object and in one past the size where duplicates are found by sorting.
  std::string big = "{";
  // Writes m39 down to m0 with the values 0 to 39. Each round leaves a comma behind, which the
  // next line needs for its repeats of m7 and m39.
  for (int i = 0; i < 40; ++i) big += "\"m" + std::to_string(39 - i) + "\":" + std::to_string(i) + ",";
  big += "\"m7\":\"again\",\"m39\":[1]}";
  const std::vector<std::string> texts = {
      R"({"z":1,"a":-2,"u":18446744073709551615,"f":2.5,"s":"\u00e9\n","t":true,"n":null,"e":{},"l":[]})",
      R"({"b":1,"a":2,"b":{"x":[3]}})",
      big,
      R"([1,[2,{"k":[3]}],"x"])",
      "  \"text\"  ",
      "-0.0",
  };
  for (const std::string& text : texts) {
    std::string error;
    auto ours = ParseJson("f.json", text, error);
    ASSERT_TRUE(ours) << text << ": " << error;
    Json theirs = Json::parse(text);
    // The dumps also show member order and the sign of -0.0, which compares equal to 0.0.
    EXPECT_EQ(ours->dump(), theirs.dump()) << text;
    EXPECT_EQ(*ours, theirs) << text;
  }
  std::string error;
  auto twice = ParseJson("f.json", R"({"b":1,"a":2,"b":3})", error);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->dump(), R"({"b":3,"a":2})") << "first place, last value";
  EXPECT_TRUE((*twice)["b"].is_number_integer());
}

TEST(JsonFileTest, RefusesHostileTextWithItsPlace) {
  struct Case {
    std::string text;
    JsonLimits limits;
    std::string error;
  };
  std::string deepObjects;
  // Each level takes five characters, so the 257th brace stands at column 256 * 5 + 1 = 1281.
  for (int i = 0; i < 300; ++i) deepObjects += "{\"k\":";
  const std::vector<Case> cases = {
      // 100 KB of nesting used to crash every reader when the value was copied.
      {Nested(50000), {}, "f.json: line 1, column 257: nested deeper than 256 arrays and objects"},
      {Nested(257), {}, "f.json: line 1, column 257: nested deeper than 256 arrays and objects"},
      {deepObjects + "1", {}, "f.json: line 1, column 1281: nested deeper than 256 arrays and objects"},
      // Brackets inside strings and escaped quotes do not count toward the place.
      {"[\"[[[\\\"[[\",\n" + Nested(3), {.maxDepth = 2}, "f.json: line 2, column 2: nested deeper than 2 arrays and objects"},
      {"{\"a\": 1,\n  \"b\": tru}", {}, "f.json: line 2, column 11: not valid JSON"},
      {"", {}, "f.json: line 1, column 1: not valid JSON"},
      {"[1] [2]", {}, "f.json: line 1, column 5: not valid JSON"},
      {"[1e400]", {}, "f.json: line 1, column 6: not valid JSON"},
      {R"({"a":"12345"})", {.maxBytes = 12}, "f.json: 13 bytes, more than the 12 such a file may hold"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson("f.json", c.text, error, c.limits)) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
  }

  std::string error;
  auto deepest = ParseJson("f.json", Nested(256, "7"), error);
  ASSERT_TRUE(deepest) << error << ": the limit itself is allowed";
  const Json* inner = &*deepest;
  // Steps through the 256 arrays, each holding one element, to reach the 7.
  for (int i = 0; i < 256; ++i) inner = &(*inner)[0];
  EXPECT_EQ(*inner, 7);
  EXPECT_TRUE(ParseJson("f.json", R"({"a":"12345"})", error, {.maxBytes = 13})) << error;
}

}  // namespace
