/*
 * Checks how a list of network interfaces turns into a reachability value and where the game gets
 * that value. A table of made-up lists goes through Classify, the host's own list is read to check
 * its loopback entry, and the last test swaps a fake source in and out of Reachability. Since that
 * source is shared, the test unsets its fake at the end.
 */
#include <gtest/gtest.h>

#include "platform/services/FakeInternetReachability.h"
#include "platform/services/LinuxInternetReachability.h"
#include "platform/services/Reachability.h"

using namespace Platform;

namespace {

NetworkInterface Up(const char* name, bool routable = true) { return {name, true, true, false, routable}; }

TEST(ReachabilityTest, InterfacesClassifyAsNoneCarrierOrLocalNetwork) {
  using R = NetworkReachability;
  NetworkInterface loopback{"lo", true, true, true, false};
  NetworkInterface cableOut = Up("eth0");
  cableOut.running = false;  // no carrier: the cable is unplugged
  NetworkInterface wifiDown = Up("wlan0");
  wifiDown.up = false;
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    R expected;
  };
  // The cases rule out links that are down, not running, loopback or without a routable address,
  // and the bridge names even when they are up. With both kinds present the local network wins
  // over mobile data.
  const Case cases[] = {
      {"nothing", {}, R::NotReachable},
      {"loopback only", {loopback}, R::NotReachable},
      {"links without a carrier or switched off", {loopback, cableOut, wifiDown}, R::NotReachable},
      {"an address that reaches only the link", {Up("eth0", false)}, R::NotReachable},
      {"a container bridge on this host", {loopback, Up("docker0"), Up("veth12ab"), Up("br-5f2e")}, R::NotReachable},
      {"a mobile modem", {loopback, Up("wwan0")}, R::ReachableViaCarrierDataNetwork},
      {"a phone's data link", {Up("rmnet_data0")}, R::ReachableViaCarrierDataNetwork},
      {"Wi-Fi", {loopback, Up("wlp2s0")}, R::ReachableViaLocalAreaNetwork},
      {"Wi-Fi beside mobile data", {Up("wwan0"), Up("wlan0")}, R::ReachableViaLocalAreaNetwork},
      {"cable", {Up("enp3s0")}, R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(LinuxInternetReachability::Classify(c.interfaces), c.expected) << c.what;
}

TEST(ReachabilityTest, TheSystemsListNamesLoopbackAsSuch) {
  const std::vector<NetworkInterface> interfaces = LinuxInternetReachability::ReadInterfaces();
  // A host without an lo entry passes with nothing checked, so the test does not depend on the
  // machine's network.
  for (const NetworkInterface& link : interfaces) {
    if (link.name == "lo") {
      EXPECT_TRUE(link.loopback && !link.routableAddress);
    }
  }
}

TEST(ReachabilityTest, TheGameAsksTheSourceThatIsSet) {
  auto fake = std::make_shared<FakeInternetReachability>(NetworkReachability::ReachableViaCarrierDataNetwork);
  Reachability::SetSource(fake);
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  fake->Set(NetworkReachability::NotReachable);
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
  Reachability::SetSource(nullptr);
  // With the fake unset the answer comes from the host's real interfaces, so the expected value is
  // computed, not fixed.
  EXPECT_EQ(Reachability::internetReachability(),
            LinuxInternetReachability::Classify(LinuxInternetReachability::ReadInterfaces()));
}

}  // namespace
