#pragma once
// The operating system's side of memory: reserving and returning address space, protecting it, marking it
// for the address sanitizer, and the machine's memory figures. The game heap is its main caller.

#include <cstddef>
#include <cstdint>

namespace Platform
{

/// Memory figures of the machine, in bytes. "Virtual" counts RAM and swap together: many machines have no
/// swap, so the virtual figures are never below the physical ones.
struct sMemoryStatus
{
    uint64_t mTotalPhysical = 0;
    uint64_t mFreePhysical = 0; ///< What can be used without swapping out others
    uint64_t mTotalVirtual = 0;
    uint64_t mFreeVirtual = 0;
};

sMemoryStatus GetMemoryStatus();

/// Size of one page of the address space, in bytes.
size_t GetPageSize();

/// Maps `bytes` of zeroed, read-write memory. Pages are committed when first touched, so a large reservation
/// costs only what is used. Null when the system refuses. Sanitizer builds scan the block for pointers when
/// they look for leaks.
void* ReserveMemory(size_t bytes);

/// Returns a reservation made by ReserveMemory, with the same size.
void ReleaseMemory(void* block, size_t bytes);

enum class eAccess
{
    None,
    Read,
    ReadWrite,
};

/// Changes the access of whole pages; false when the system refuses. `start` must be page aligned.
bool ProtectMemory(void* start, size_t bytes, eAccess access);

/// True in builds whose address sanitizer checks the marks below.
bool IsPoisoningChecked();

/// Marks memory that no object may touch until it is marked again (sanitizer builds only; elsewhere
/// nothing). Allocators call this for memory they hold free, so that a use after a free is caught.
void PoisonMemory(const void* start, size_t bytes);
void UnpoisonMemory(const void* start, size_t bytes);

} // namespace Platform
