/*
 * Reads the system's calendar clock as Unix milliseconds and turns such a count into UTC text. The
 * formatter uses integer arithmetic alone and keeps no state, so its result depends on nothing but
 * its argument.
 */
#include "platform/storage/WallClock.h"

#include <chrono>
#include <cstdio>

namespace Platform {

int64_t SystemWallClock::UnixMilliseconds() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

std::string FormatUtcTimestamp(int64_t unixMilliseconds) {
  constexpr int64_t kDay = 86'400'000;
  int64_t days = unixMilliseconds / kDay;
  int64_t ofDay = unixMilliseconds % kDay;
  // Division truncates towards zero, so times before 1970 leave a negative remainder: -1 becomes
  // day -1 with 86399999 ms, printed as 19691231T235959.999Z.
  if (ofDay < 0) {
    ofDay += kDay;
    days -= 1;
  }
  // Days to a proleptic Gregorian date without the C library's time zone state (H. Hinnant's
  // civil_from_days), so the result is the same on every platform.
  int64_t z = days + 719468;
  // Subtracting 146096 first makes the division round down for negative day numbers too.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  // Months count from March, which puts the leap day last. Indices 10 and 11 are January and
  // February of the next calendar year, hence the extra 1 below: 2024-02-29 has yearOfEra 23, era
  // 5 and monthIndex 11.
  int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  char text[48];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lldT%02lld%02lld%02lld.%03lldZ", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(ofDay / 3'600'000), static_cast<long long>(ofDay / 60'000 % 60),
                static_cast<long long>(ofDay / 1000 % 60), static_cast<long long>(ofDay % 1000));
  return text;
}

}  // namespace Platform
