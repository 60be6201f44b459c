#include "platform/app/PointerScript.h"

#include "platform/app/PointerRouter.h"
#include "platform/content/JsonFile.h"

namespace Platform {

namespace {

bool ReadPoint(const Json& value, Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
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
  auto fail = [&](const std::string& pointer, const std::string& what) {
    error = ContentError(file, pointer, what);
    return std::nullopt;
  };
  if (!document->is_object()) return fail("", "expected an object with \"screen\" and \"events\"");
  PointerScript script;
  bool haveEvents = false;
  for (const auto& [key, value] : document->items()) {
    if (key == "screen") {
      Vector2 size;
      if (!ReadPoint(value, size) || size.x < 1 || size.y < 1 || size.x != static_cast<float>(static_cast<int>(size.x)) ||
          size.y != static_cast<float>(static_cast<int>(size.y)))
        return fail("/screen", "expected [width, height] in whole pixels");
      script._screenWidth = static_cast<int>(size.x);
      script._screenHeight = static_cast<int>(size.y);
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
        int actions = 0;
        for (const auto& [field, content] : entry.items()) {
          const std::string where = JsonPath(at, field);
          if (field == "at") {
            if (!content.is_number() || content.get<double>() < 0)
              return fail(where, "expected a time in seconds, 0 or more");
            event.at = content.get<double>();
            timed = true;
          } else if (field == "press" || field == "move") {
            if (!ReadPoint(content, event.position)) return fail(where, "expected [x, y] in pixels");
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
        if (!timed) return fail(at, "the event has no \"at\" time");
        if (actions != 1) return fail(at, "expected exactly one of \"press\", \"move\", \"release\"");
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
