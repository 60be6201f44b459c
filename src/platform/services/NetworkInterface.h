#pragma once

#include <string>

namespace Platform {

// One address of one network interface, as the system lists them (an interface with several
// addresses appears once per address).
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;  // a carrier (cable plugged in, associated to an access point, modem attached)
  bool loopback = false;
  // An IPv4 or IPv6 address that can reach beyond the link: not loopback, not link-local.
  bool routableAddress = false;
};

}  // namespace Platform
