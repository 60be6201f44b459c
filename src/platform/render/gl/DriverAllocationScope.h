#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform {

// The GL driver (Mesa) keeps a few allocations for the life of the process and is built without
// frame pointers, so the sanitizer's leak report could neither be fixed nor suppressed by name.
// What is allocated while one of these exists (setting up the context and compiling the shaders)
// is left out of the leak check.
class DriverAllocationScope {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocationScope() { __lsan_disable(); }
  ~DriverAllocationScope() { __lsan_enable(); }
#else
  DriverAllocationScope() {}  // user-provided, so an unused scope draws no warning
#endif
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace Platform
