/*
 * Hands back a stored reachability value, which starts as NotReachable unless the constructor is
 * given another and which Set replaces for later Current calls.
 */
#pragma once

#include "platform/services/InternetReachability.h"

namespace Platform {

// Reports whatever a test sets.
class FakeInternetReachability final : public InternetReachability {
 public:
  explicit FakeInternetReachability(NetworkReachability value = NetworkReachability::NotReachable) : _value(value) {}
  void Set(NetworkReachability value) { _value = value; }
  NetworkReachability Current() override { return _value; }

 private:
  NetworkReachability _value;
};

}  // namespace Platform
