#pragma once

namespace Platform {

// How the device reaches the internet, as far as its network interfaces tell.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // a mobile data connection only
  ReachableViaLocalAreaNetwork,    // Wi-Fi or cable
};

}  // namespace Platform
