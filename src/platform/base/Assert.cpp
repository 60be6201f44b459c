/*
 * Prints a failed assertion to stderr and aborts, flushing first because abort need not flush open
 * streams.
 */
#include "platform/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s\n  %s\n  at %s:%d\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Platform
