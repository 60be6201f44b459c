#pragma once

#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace Platform {

// Where the game reports what happened. The game relies on nothing coming back: delivery,
// batching and identifiers are the service's own business.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace Platform
