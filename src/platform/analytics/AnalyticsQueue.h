#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace Platform {

class WallClock;

// Analytics events queued in the user data folder for a sender to deliver, one JSON object per
// line:
//   {"time":1709251199999,"event":"level_start","parameters":[
//     {"key":"level_count","type":"integer","value":1}, ...]}
// "time" is milliseconds since 1970 UTC from the injected clock; the parameters keep their order,
// and "type" is "integer", "string" or "boolean".
//
// Each event is appended to the file. The queue is bounded so a game that is never online cannot
// fill a phone: when the next line would pass `maxBytes`, the oldest lines are dropped (and
// logged) down to three quarters of the limit, so the rewrite this takes happens once in many
// events rather than at every one. A line cut short by a crash is dropped when the queue opens.
class AnalyticsQueue final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kDefaultMaxBytes = 512 * 1024;

  // `clock` stamps the events; it must outlive the queue.
  AnalyticsQueue(const std::string& folder, WallClock& clock, std::size_t maxBytes = kDefaultMaxBytes);
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  // A failure to write is logged and the event is lost; the game goes on.
  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;

  const std::string& path() const { return _path; }
  std::size_t maxBytes() const { return _maxBytes; }

 private:
  // Reads the file again: drops a cut-short last line, trims to the limit, learns the size.
  void Recover();
  // Rewrites the queue as `line` after as many of the newest `lines` as fit.
  void Rewrite(const std::vector<std::string>& lines, const std::string& line);

  std::string _path;
  WallClock& _clock;
  std::size_t _maxBytes;
  std::size_t _size = 0;
  bool _sizeKnown = false;
};

}  // namespace Platform
