#pragma once

// Counts the allocations of this benchmark program. The global operator new is replaced here alone: the
// program draws nothing, so no graphics driver allocates through it.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace NetBench
{
inline std::atomic<int64_t> gAllocations{0};
}
