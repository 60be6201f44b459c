#pragma once

#include <vector>

#include "platform/services/InternetReachability.h"
#include "platform/services/NetworkInterface.h"

namespace Platform {

// Reads the interfaces with getifaddrs: one that is up, has a carrier and a routable address counts.
// Mobile modems (wwan*, wwp*, rmnet*, ccmni*, pdp*, ppp*) are carrier data; any other real
// interface is the local network, which wins when both exist (the system prefers it too).
// Bridges and links of containers and virtual machines on this host (docker*, br-*, veth*, virbr*,
// lxcbr*, lxdbr*, vmnet*, vboxnet*) reach nothing by themselves and are left out. Elsewhere than
// Linux it reports NotReachable.
class LinuxInternetReachability final : public InternetReachability {
 public:
  NetworkReachability Current() override;

  static NetworkReachability Classify(const std::vector<NetworkInterface>& interfaces);
  // The system's list; empty when it cannot be read.
  static std::vector<NetworkInterface> ReadInterfaces();
};

}  // namespace Platform
