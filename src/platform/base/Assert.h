#pragma once

// Programming errors stop the program with a message that says how to fix the call site. They are
// checked in every build: a silent wrong handle is worse on a phone than a clear crash report.
#define QC_ASSERT(condition, message)                                                     \
  do {                                                                                     \
    if (!(condition)) ::Platform::AssertionFailed(#condition, (message), __FILE__, __LINE__); \
  } while (false)

namespace Platform {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace Platform
