#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace Platform {

class PointerRouter;

// A scripted pointer for tools and tests:
//   {"screen": [1080, 1920], "events": [{"at": 1.0, "press": [540, 900]},
//    {"at": 1.2, "move": [540, 1100]}, {"at": 6.0, "release": true}]}
// Times are seconds since the run started and never go back; positions are pixels from the
// bottom-left of a screen of "screen" pixels (1080 x 1920 when left out), scaled to the real screen.
class PointerScript {
 public:
  struct Event {
    enum class Kind { Press, Move, Release };
    double at = 0;
    Kind kind = Kind::Press;
    Vector2 position;
  };

  static std::optional<PointerScript> Load(const std::string& path, std::string& error);
  static std::optional<PointerScript> Parse(const std::string& file, const std::string& text, std::string& error);

  int screenWidth() const { return _screenWidth; }
  int screenHeight() const { return _screenHeight; }
  const std::vector<Event>& events() const { return _events; }
  bool finished() const { return _next >= _events.size(); }

  // Sends the events due by `time` to `router`, in order, scaled to a screen of this size.
  void FeedUntil(double time, PointerRouter& router, int screenWidth, int screenHeight);

 private:
  int _screenWidth = 1080;
  int _screenHeight = 1920;
  std::vector<Event> _events;
  std::size_t _next = 0;
};

}  // namespace Platform
