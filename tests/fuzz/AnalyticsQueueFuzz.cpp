// The analytics queue file left by an earlier run (cut short, grown, damaged), then one event more.
#include "FuzzSupport.h"
#include "platform/analytics/AnalyticsParameters.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/storage/WallClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  FuzzSupport::WriteFresh(Platform::AnalyticsQueue::kFileName, data, size);
  Platform::FixedWallClock clock(1709251199999);
  // A small limit, so that trimming the queue is part of most runs.
  Platform::AnalyticsQueue queue(FuzzSupport::Folder().string(), clock, 4096);
  Platform::AnalyticsParameters parameters;
  parameters.Add("level_count", 1).Add("level_name", "level01").Add("won", true);
  queue.ReportEvent("level_finish", parameters);
  return 0;
}
