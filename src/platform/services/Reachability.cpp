/*
 * Keeps one process-wide reachability source and asks it on each call; a null source, at first use
 * or after SetSource(nullptr), is replaced by a LinuxInternetReachability when next asked.
 */
#include "platform/services/Reachability.h"

#include "platform/services/LinuxInternetReachability.h"

namespace Platform {

namespace {
std::shared_ptr<InternetReachability>& Source() {
  static std::shared_ptr<InternetReachability> source;
  return source;
}
}  // namespace

NetworkReachability Reachability::internetReachability() {
  if (!Source()) Source() = std::make_shared<LinuxInternetReachability>();
  return Source()->Current();
}

void Reachability::SetSource(std::shared_ptr<InternetReachability> source) { Source() = std::move(source); }

}  // namespace Platform
