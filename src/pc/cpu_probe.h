#pragma once

#include <cstdint>

/// What the processor probe found, by result code.
enum class eTopologyStatus : uint32_t
{
    SingleCoreNoSmt = 0,
    SingleCoreSmt = 1,
    MultiCoreNoSmt = 2,
    MultiCoreSmt = 3,
    SmtDisabled = 4,        ///< The processor has more logical processors than the mask shows
    RestrictedAffinity = 8, ///< The process may not use every processor; nothing was probed
};

/// Counts processors by their initial APIC ids over the process's processors. available is at least 1.
eTopologyStatus ProbeCpuTopology(uint32_t& processors, uint32_t& availableCores, uint32_t& packages);
/// The per-processor lines of the last probe.
const char* CpuTopologyReport();

/// The number of cores the start-up found (1 until it probes).
extern uint32_t gAvailableCores;

uint32_t CpuMaxLeaf();
bool IsGenuineIntel();
bool HasHyperThreadingFlag();
uint32_t MaxLogicalPerPackage();
uint32_t MaxCoresPerPackage();
uint32_t InitialApicId();
/// Bits needed for count - 1 values (0 for a count of 1).
uint32_t FieldWidth(uint32_t count);
/// The part of an id above shift bits, masked by width bits, left in place.
uint32_t ExtractApicField(uint32_t apicId, uint32_t width, uint32_t shift);

/// The clock of the processor in MHz, measured once against the high-resolution counter; 0 without one.
float MeasureCpuSpeed();

struct sProcessorInfo
{
    bool mHasCpuId = false;
    char mVendor[13] = {};
    char mBrand[49] = {};
    uint32_t mMaxLeaf = 0;
    uint32_t mFamily = 0, mExtendedFamily = 0, mModel = 0, mExtendedModel = 0, mStepping = 0;
    bool mMmx = false, mSse = false, mSse2 = false;
};
sProcessorInfo ReadProcessorInfo();
