#pragma once

#include <memory>

#include "platform/services/NetworkReachability.h"

namespace Platform {

class InternetReachability;

// The device's internet reachability, as the game asks for it. It reads the system's network
// interfaces (LinuxInternetReachability) unless another source is set (a fake in tests).
class Reachability {
 public:
  static NetworkReachability internetReachability();
  // nullptr restores the system's source.
  static void SetSource(std::shared_ptr<InternetReachability> source);
};

}  // namespace Platform
