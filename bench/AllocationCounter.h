#pragma once

#include <cstdint>

namespace Platform::Bench {

// Heap allocations made by this process so far (every bench program replaces operator new with a
// counting one). Take the difference around the code under test.
int64_t AllocationCount();

}  // namespace Platform::Bench
