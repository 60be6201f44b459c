/*
 * Checks a pointer script all the way from JSON text to pointer state. Parse turns the text into a
 * script or fills in an error; the script then feeds a PointerRouter one frame at a time, and the
 * assertions read the PointerState that the router was given. The second test covers refusals,
 * where the message must name the file and the JSON path of the fault.
 */
#include "platform/app/PointerScript.h"

#include <gtest/gtest.h>

#include "platform/app/PointerRouter.h"

using namespace Platform;

namespace {

TEST(PointerScriptTest, PlaysItsEventsAtTheirTimesScaledToTheScreen) {
  std::string error;
  auto script = PointerScript::Parse("walk.json", R"({"screen": [1080, 1920], "events": [
      {"at": 1.0, "press": [540, 900]}, {"at": 1.2, "move": [540, 1100]}, {"at": 6.0, "release": true}]})",
                                     error);
  ASSERT_TRUE(script) << error;
  PointerState state;
  PointerRouter router(state);
  // A screen half the size: positions scale with it.
  auto frame = [&](double time) {
    // BeginFrame has to come first: pressed and released last for one frame, and the press played
    // at 1.0 must no longer show at 1.1.
    router.BeginFrame();
    script->FeedUntil(time, router, 540, 960);
  };
  frame(0.5);
  EXPECT_FALSE(state.held);
  // An event is due at exactly its own time, so a frame at 1.0 plays the press at 1.0. The
  // position halves: 540 * 540 / 1080 = 270 and 900 * 960 / 1920 = 450.
  frame(1.0);
  EXPECT_TRUE(state.pressed);
  EXPECT_EQ(state.position, Vector2(270, 450));
  frame(1.1);
  EXPECT_TRUE(state.held);
  EXPECT_FALSE(state.pressed);
  // This frame passes the move due at 1.2, so y becomes 1100 / 2 = 550.
  frame(1.25);
  EXPECT_EQ(state.position, Vector2(270, 550));
  frame(7.0);
  EXPECT_TRUE(state.released);
  EXPECT_EQ(state.position, Vector2(270, 550)) << "a release happens where the pointer is";
  EXPECT_TRUE(script->finished());
}

TEST(PointerScriptTest, RefusesFaultyScriptsNamingThePlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"events": [{"at": 1, "tap": [1, 2]}]})", "bad.json: /events/0/tap: unknown key"},
      {R"({"events": [{"at": 2, "press": [1, 2]}, {"at": 1.5, "release": true}]})",
       "bad.json: /events/1/at: the time goes backwards"},
      {R"({"events": [{"press": [1, 2]}]})", "bad.json: /events/0: the event has no \"at\" time"},
      {R"({"events": [{"at": 1, "press": [1, 2], "release": true}]})", "bad.json: /events/0: expected exactly one"},
      {R"({"events": [{"at": 1, "move": [1]}]})", "bad.json: /events/0/move: expected [x, y]"},
      {R"({"events": [{"at": 1, "release": false}]})", "bad.json: /events/0/release: expected true"},
      {R"({"screen": [0, 100], "events": []})", "bad.json: /screen: expected [width, height]"},
      {R"({"screen": [100, 100], "speed": 2, "events": []})", "bad.json: /speed: unknown key"},
      {R"({"screen": [100, 100]})", "bad.json: /: the script has no \"events\""},
      {R"([1, 2])", "bad.json: /: expected an object"},
      // Numbers past what the pointer can take: a stick of NaN once moved the player anywhere.
      {R"({"events": [{"at": 1, "move": [1e39, 2]}]})", "bad.json: /events/0/move: expected [x, y] in pixels"},
      {R"({"events": [{"at": 1, "press": [1, -1e300]}]})", "bad.json: /events/0/press: expected [x, y] in pixels"},
      {R"({"events": [{"at": 1e300, "release": true}]})", "bad.json: /events/0/at: expected a time in seconds"},
      {R"({"screen": [1e12, 1920], "events": []})", "bad.json: /screen: expected [width, height]"},
      {R"({"screen": [1080.5, 1920], "events": []})", "bad.json: /screen: expected [width, height]"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(PointerScript::Parse("bad.json", c.text, error)) << c.text;
    // Position 0 from rfind means the error begins with the expected text, so a case may leave off
    // the end of the message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.text << "\n got: " << error;
  }
}

}  // namespace
