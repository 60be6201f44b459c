#pragma once

#include "platform/services/NetworkReachability.h"

namespace Platform {

// Where the device's reachability comes from: the system's interfaces, or a fake in tests.
class InternetReachability {
 public:
  virtual ~InternetReachability() = default;
  // Asked afresh each time: connections come and go while the game runs.
  virtual NetworkReachability Current() = 0;
};

}  // namespace Platform
