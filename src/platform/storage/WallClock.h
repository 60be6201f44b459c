#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Calendar time, for what outlives the run: analytics event times and the names of files kept
// aside. It is injected like the engine's real-time source, so tests fix it and nothing reads the
// system's calendar behind their back.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Milliseconds since 1970-01-01 00:00:00 UTC.
  virtual int64_t UnixMilliseconds() = 0;
};

// The system's calendar clock, for the desktop and web builds.
class SystemWallClock final : public WallClock {
 public:
  int64_t UnixMilliseconds() override;
};

// Says what it is told: for tests and tools.
class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(int64_t unixMilliseconds = 0) : _now(unixMilliseconds) {}
  int64_t UnixMilliseconds() override { return _now; }
  void Set(int64_t unixMilliseconds) { _now = unixMilliseconds; }
  void Advance(int64_t milliseconds) { _now += milliseconds; }

 private:
  int64_t _now;
};

// "20240229T235959.999Z": UTC, sorts as text in time order, and is a valid file name everywhere.
std::string FormatUtcTimestamp(int64_t unixMilliseconds);

}  // namespace Platform
