/*
 * Reads a timed pointer script from JSON and replays it into a PointerRouter. Load fetches the
 * text and hands it to Parse, which stops at the first fault and then returns no script, only an
 * error that names the place in the JSON. FeedUntil passes on the events that have come due,
 * scaled from the script's screen to the actual one. It keeps its place in `_next`, so an event is
 * fed once, and it relies on the time order that Parse enforces.
 */
#include "platform/app/PointerScript.h"

#include "platform/app/PointerRouter.h"
#include "platform/content/JsonFile.h"

namespace Platform {

namespace {

// Far beyond any screen, and small enough that scaling and the joystick's sums stay finite.
constexpr double kMaxPixels = 1e6;
// A day of scripted play.
constexpr double kMaxSeconds = 86400;

// Both bounds are included. The type test comes first, since only a number can be read as a double
// here.
bool Within(const Json& value, double low, double high) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return number >= low && number <= high;  // false for NaN and the infinities
}

// `out` is written only when both coordinates have passed. Negative values are accepted, so a
// script may point outside the screen.
bool ReadPoint(const Json& value, Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !Within(value[0], -kMaxPixels, kMaxPixels) ||
      !Within(value[1], -kMaxPixels, kMaxPixels))
    return false;
  out = Vector2(value[0].get<float>(), value[1].get<float>());
  return true;
}

}  // namespace

std::optional<PointerScript> PointerScript::Load(const std::string& path, std::string& error) {
  auto text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return Parse(path, *text, error);
}

std::optional<PointerScript> PointerScript::Parse(const std::string& file, const std::string& text,
                                                  std::string& error) {
  auto document = ParseJson(file, text, error);
  if (!document) return std::nullopt;
  // Stores the message and returns nullopt, which becomes Parse's empty result, so a fault can be
  // reported in one return statement.
  auto fail = [&](const std::string& pointer, const std::string& what) {
    error = ContentError(file, pointer, what);
    return std::nullopt;
  };
  if (!document->is_object()) return fail("", "expected an object with \"screen\" and \"events\"");
  PointerScript script;
  bool haveEvents = false;
  for (const auto& [key, value] : document->items()) {
    if (key == "screen") {
      // Checked as doubles before any conversion: a width past the int range has no int value.
      auto whole = [](const Json& number) {
        // The range test must run first, because it keeps the cast to int defined. The round trip
        // through int then refuses fractions: 540.0 comes back equal, 540.5 comes back as 540 and
        // fails. The minimum of 1 also keeps FeedUntil from dividing by zero.
        return Within(number, 1, kMaxPixels) && number.get<double>() == static_cast<double>(static_cast<int>(number.get<double>()));
      };
      if (!value.is_array() || value.size() != 2 || !whole(value[0]) || !whole(value[1]))
        return fail("/screen", "expected [width, height] in whole pixels, 1 to " + std::to_string(static_cast<int>(kMaxPixels)));
      script._screenWidth = static_cast<int>(value[0].get<double>());
      script._screenHeight = static_cast<int>(value[1].get<double>());
    } else if (key == "events") {
      if (!value.is_array()) return fail("/events", "expected an array of events");
      haveEvents = true;
      double last = 0;
      for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string at = JsonPath("/events", i);
        if (!entry.is_object()) return fail(at, "expected an event object");
        Event event;
        bool timed = false;
        // A count rather than a flag, so that an event with both "press" and "release" reaches 2
        // and is refused, just like one with no action at all.
        int actions = 0;
        for (const auto& [field, content] : entry.items()) {
          const std::string where = JsonPath(at, field);
          if (field == "at") {
            if (!Within(content, 0, kMaxSeconds))
              return fail(where, "expected a time in seconds, 0 to " + std::to_string(static_cast<int>(kMaxSeconds)));
            event.at = content.get<double>();
            timed = true;
          } else if (field == "press" || field == "move") {
            if (!ReadPoint(content, event.position))
              return fail(where, "expected [x, y] in pixels, each within " + std::to_string(static_cast<int>(kMaxPixels)));
            event.kind = field == "press" ? Event::Kind::Press : Event::Kind::Move;
            ++actions;
          } else if (field == "release") {
            if (!content.is_boolean() || !content.get<bool>()) return fail(where, "expected true");
            event.kind = Event::Kind::Release;
            ++actions;
          } else {
            return fail(where, "unknown key (an event has \"at\" and one of \"press\", \"move\", \"release\")");
          }
        }
        // Checked after the loop because the keys of an event may come in any order.
        if (!timed) return fail(at, "the event has no \"at\" time");
        if (actions != 1) return fail(at, "expected exactly one of \"press\", \"move\", \"release\"");
        // Equal times pass, so a press and a move may share a moment and are fed in the order
        // listed; 0.5 after 1.0 is refused.
        if (event.at < last)
          return fail(JsonPath(at, "at"), "the time goes backwards (" + std::to_string(event.at) + " after " +
                                              std::to_string(last) + ")");
        last = event.at;
        script._events.push_back(event);
      }
    } else {
      return fail(JsonPath("", key), "unknown key (expected \"screen\" and \"events\")");
    }
  }
  if (!haveEvents) return fail("", "the script has no \"events\"");
  return script;
}

void PointerScript::FeedUntil(double time, PointerRouter& router, int screenWidth, int screenHeight) {
  // The axes scale separately: x = 270 in a script 540 wide becomes 540 on a screen 1080 wide,
  // whatever the heights are.
  const float sx = static_cast<float>(screenWidth) / static_cast<float>(_screenWidth);
  const float sy = static_cast<float>(screenHeight) / static_cast<float>(_screenHeight);
  // A little slack so an event written for a frame's time is not pushed to the next one by rounding.
  while (_next < _events.size() && _events[_next].at <= time + 1e-9) {
    const Event& event = _events[_next++];
    Vector2 at(event.position.x * sx, event.position.y * sy);
    switch (event.kind) {
      case Event::Kind::Press:
        router.Press(at);
        break;
      case Event::Kind::Move:
        router.Move(at);
        break;
      case Event::Kind::Release:
        router.Release(router.position());  // a release happens where the pointer is
        break;
    }
  }
}

}  // namespace Platform
