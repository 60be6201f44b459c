/*
 * Works out reachability from the system's list of interface addresses. Current takes a fresh list
 * from ReadInterfaces on each call and passes it to Classify, which looks only at the entries'
 * names and flags, so it can be given a hand-made list. Where getifaddrs is not compiled in, the
 * list is empty and the result is NotReachable.
 */
#include "platform/services/LinuxInternetReachability.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#define QC_HAS_GETIFADDRS 1
#endif

namespace Platform {

namespace {

bool StartsWithAny(std::string_view name, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes)
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

bool IsCarrier(std::string_view name) { return StartsWithAny(name, {"wwan", "wwp", "rmnet", "ccmni", "pdp", "ppp"}); }

bool IsHostVirtual(std::string_view name) {
  return StartsWithAny(name, {"docker", "br-", "veth", "virbr", "lxcbr", "lxdbr", "vmnet", "vboxnet"});
}

}  // namespace

NetworkReachability LinuxInternetReachability::Classify(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const NetworkInterface& link : interfaces) {
    if (!link.up || !link.running || link.loopback || !link.routableAddress || IsHostVirtual(link.name)) continue;
    // The first usable link that is not a modem settles the answer, while a modem is only
    // remembered, so list order does not matter: wwan0 then eth0 gives the local network.
    if (!IsCarrier(link.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> LinuxInternetReachability::ReadInterfaces() {
  std::vector<NetworkInterface> interfaces;
#ifdef QC_HAS_GETIFADDRS
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return interfaces;
  for (const ifaddrs* at = list; at; at = at->ifa_next) {
    if (!at->ifa_name || !at->ifa_addr) continue;
    NetworkInterface link;
    link.name = at->ifa_name;
    link.up = (at->ifa_flags & IFF_UP) != 0;
    link.running = (at->ifa_flags & IFF_RUNNING) != 0;
    link.loopback = (at->ifa_flags & IFF_LOOPBACK) != 0;
    if (at->ifa_addr->sa_family == AF_INET) {
      in_addr address;
      std::memcpy(&address, &reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr, sizeof address);
      const uint32_t host = ntohl(address.s_addr);
      const bool loopback = (host >> 24) == 127;
      const bool linkLocal = (host >> 16) == 0xA9FE;  // 169.254/16
      link.routableAddress = host != 0 && !loopback && !linkLocal;
    } else if (at->ifa_addr->sa_family == AF_INET6) {
      in6_addr address;
      std::memcpy(&address, &reinterpret_cast<const sockaddr_in6*>(at->ifa_addr)->sin6_addr, sizeof address);
      // The mask keeps the top two bits of the second byte, so fe80 to febf match: 0xBF & 0xC0 is
      // 0x80.
      const bool linkLocal = address.s6_addr[0] == 0xFE && (address.s6_addr[1] & 0xC0) == 0x80;  // fe80::/10
      link.routableAddress = !IN6_IS_ADDR_LOOPBACK(&address) && !IN6_IS_ADDR_UNSPECIFIED(&address) && !linkLocal;
    } else {
      continue;  // link-layer entries carry no address
    }
    interfaces.push_back(std::move(link));
  }
  freeifaddrs(list);
#endif
  return interfaces;
}

NetworkReachability LinuxInternetReachability::Current() { return Classify(ReadInterfaces()); }

}  // namespace Platform
