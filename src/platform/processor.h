#pragma once

#include <cstdint>

namespace Platform
{

struct sCpuIdRegisters
{
    uint32_t mEax = 0;
    uint32_t mEbx = 0;
    uint32_t mEcx = 0;
    uint32_t mEdx = 0;
};

bool HasCpuId();
sCpuIdRegisters CpuId(uint32_t leaf, uint32_t subLeaf);
uint64_t ReadTimeStampCounter();

/// Processors the process may run on and processors of the system, one bit each (the first 64).
bool GetAffinityMasks(uint64_t& processMask, uint64_t& systemMask);
bool BindCurrentThread(uint64_t mask);
void YieldThread();

/// The processor's rated clock in MHz from the system (the frequency driver's maximum, else the kernel's
/// processor table); 0 when the system tells neither.
float ReadProcessorClockMHz();

/// A monotonic counter and its counts per second.
uint64_t ReadHighResCounter();
uint64_t HighResFrequency();

/// Raises the calling thread's priority as far as allowed; Restore undoes it.
struct sSavedPriority
{
    int mNice = 0;
    bool mRaised = false;
};
sSavedPriority RaisePriority();
void RestorePriority(const sSavedPriority& saved);

} // namespace Platform
