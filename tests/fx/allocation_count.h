#pragma once
// Counts the allocations made between Start and Stop on any thread: every request to the system heap
// (malloc and its kin, which the standard operator new also goes through) and every use of the game heap.
// The system heap is counted by replacing its entry points in this test program, which a sanitizer build
// does itself: there Available is false.
#include <cstdint>

namespace AllocationCount
{
bool Available();
void Start();
/// The allocations since Start.
int64_t Stop();
} // namespace AllocationCount
