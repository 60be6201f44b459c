#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsQueue.h"

namespace TestSupport {

// The events queued in a user data folder, each written as its name and its parameters in order:
// "level_start level_count=1 level_number=1 level_name=\"level_0\" level_loop=1", strings quoted,
// booleans true/false, so that a test sees names, keys, order and value types at once.
inline std::vector<std::string> AnalyticsEvents(const std::string& dataDir) {
  std::vector<std::string> events;
  std::ifstream in(dataDir + "/" + Platform::AnalyticsQueue::kFileName);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
    std::string text = event["event"].get<std::string>();
    for (const auto& parameter : event["parameters"]) {
      // Appended piece by piece: "literal" + std::string trips GCC 12's -Wrestrict when optimising.
      text.append(" ").append(parameter["key"].get<std::string>()).append("=");
      const std::string type = parameter["type"].get<std::string>();
      if (type == "string")
        text.append("\"").append(parameter["value"].get<std::string>()).append("\"");
      else
        text += parameter["value"].dump();
    }
    events.push_back(text);
  }
  return events;
}

}  // namespace TestSupport
