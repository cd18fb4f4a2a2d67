#include "pc/cpu_probe.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "platform/processor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

uint32_t gAvailableCores = 1;

namespace
{

constexpr int kMaxProcessors = 64; // the masks hold 64
char gReport[kMaxProcessors * 112];

uint32_t Bits(uint32_t value, int low, int count)
{
    return (value >> low) & ((1u << count) - 1u);
}

} // namespace

uint32_t CpuMaxLeaf()
{
    return Platform::HasCpuId() ? Platform::CpuId(0, 0).mEax : 0;
}

bool IsGenuineIntel()
{
    if (!Platform::HasCpuId())
        return false;
    const Platform::sCpuIdRegisters r = Platform::CpuId(0, 0);
    // "GenuineIntel" in EBX, EDX, ECX.
    return r.mEbx == 0x756E6547u && r.mEdx == 0x49656E69u && r.mEcx == 0x6C65746Eu;
}

bool HasHyperThreadingFlag()
{
    return IsGenuineIntel() && (Platform::CpuId(1, 0).mEdx & (1u << 28));
}

uint32_t MaxLogicalPerPackage()
{
    return HasHyperThreadingFlag() ? Bits(Platform::CpuId(1, 0).mEbx, 16, 8) : 1;
}

uint32_t MaxCoresPerPackage()
{
    if (!HasHyperThreadingFlag() || CpuMaxLeaf() <= 3)
        return 1;
    return Bits(Platform::CpuId(4, 0).mEax, 26, 6) + 1;
}

uint32_t InitialApicId()
{
    return Platform::HasCpuId() ? Bits(Platform::CpuId(1, 0).mEbx, 24, 8) : 0;
}

uint32_t FieldWidth(uint32_t count)
{
    uint32_t width = 0;
    while (count > 1 && (1u << width) < count)
        ++width;
    return width;
}

uint32_t ExtractApicField(uint32_t apicId, uint32_t width, uint32_t shift)
{
    const uint32_t mask = width >= 32 ? ~0u : ((1u << width) - 1u);
    return apicId & (mask << shift);
}

const char* CpuTopologyReport()
{
    return gReport;
}

eTopologyStatus ProbeCpuTopology(uint32_t& processors, uint32_t& availableCores, uint32_t& packages)
{
    gReport[0] = 0;
    availableCores = 1;
    packages = 1;
    processors = 0;
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    if (!Platform::GetAffinityMasks(processMask, systemMask) || processMask != systemMask)
        return eTopologyStatus::RestrictedAffinity;

    const uint32_t logicalPerPackage = std::max(MaxLogicalPerPackage(), 1u);
    const uint32_t coresPerPackage = std::max(MaxCoresPerPackage(), 1u);
    const uint32_t logicalPerCore = std::max(logicalPerPackage / coresPerPackage, 1u);
    const uint32_t smtWidth = FieldWidth(logicalPerCore);
    const uint32_t coreWidth = FieldWidth(coresPerPackage);
    const uint32_t packageShift = FieldWidth(logicalPerPackage);

    uint32_t packageIds[kMaxProcessors];
    uint32_t coreIds[kMaxProcessors];
    size_t reportLength = 0;
    for (int i = 0; i < kMaxProcessors; ++i)
    {
        const uint64_t bit = uint64_t(1) << i;
        if (!(systemMask & bit))
            continue;
        if (!Platform::BindCurrentThread(bit))
            continue;
        Platform::YieldThread();
        const uint32_t apic = InitialApicId();
        const uint32_t smt = ExtractApicField(apic, smtWidth, 0);
        const uint32_t core = ExtractApicField(apic, coreWidth, smtWidth);
        const uint32_t package = packageShift >= 32 ? 0 : apic & ~((1u << packageShift) - 1u);
        reportLength +=
            StrFormat(gReport + reportLength, sizeof(gReport) - reportLength,
                      "  AffinityMask = %llu; Initial APIC = %u; Physical ID = %u, Core ID = %u,  SMT ID = %u\n",
                      static_cast<unsigned long long>(bit), apic, package, core, smt);
        packageIds[processors] = package;
        coreIds[processors] = package | core;
        ++processors;
    }
    Platform::BindCurrentThread(processMask);
    Platform::YieldThread();

    auto distinct = [processors](const uint32_t* values) {
        uint32_t count = 0;
        for (uint32_t i = 0; i < processors; ++i)
        {
            bool seen = false;
            for (uint32_t j = 0; j < i && !seen; ++j)
                seen = values[j] == values[i];
            count += seen ? 0 : 1;
        }
        return count;
    };
    if (processors > 0)
    {
        availableCores = distinct(coreIds);
        packages = distinct(packageIds);
    }
    const bool multiCore = coresPerPackage > 1;
    const bool smt = logicalPerCore > 1;
    if (smt && availableCores * logicalPerCore > processors)
        return eTopologyStatus::SmtDisabled;
    return multiCore ? (smt ? eTopologyStatus::MultiCoreSmt : eTopologyStatus::MultiCoreNoSmt)
                     : (smt ? eTopologyStatus::SingleCoreSmt : eTopologyStatus::SingleCoreNoSmt);
}

float MeasureCpuSpeed()
{
    static float cached = 0.0f;
    if (cached > 0.0f)
        return cached;
    const uint64_t frequency = Platform::HighResFrequency();
    if (frequency == 0)
        return 0.0f;
    const Platform::sSavedPriority saved = Platform::RaisePriority();
    // Counts of the high-resolution counter per pass: a short settle, then the measured stretch (1 ms at a
    // nanosecond counter, as long as the original 10,000 counts of a slower one).
    const uint64_t settle = frequency / 200000;
    const uint64_t stretch = frequency / 1000;
    uint32_t estimates[20] = {};
    uint32_t sum = 0;
    for (int pass = 1; pass <= 20; ++pass)
    {
        uint64_t start = Platform::ReadHighResCounter();
        while (Platform::ReadHighResCounter() - start < settle)
        {
        }
        const uint64_t tscStart = Platform::ReadTimeStampCounter();
        start = Platform::ReadHighResCounter();
        uint64_t now;
        while ((now = Platform::ReadHighResCounter()) - start < stretch)
        {
        }
        const uint64_t tscEnd = Platform::ReadTimeStampCounter();
        const double microseconds = double(now - start) * 1000000.0 / double(frequency);
        estimates[pass - 1] = uint32_t(std::lround(double(tscEnd - tscStart) / microseconds));
        if (pass >= 3)
        {
            const uint32_t a = estimates[pass - 3], b = estimates[pass - 2], c = estimates[pass - 1];
            sum = a + b + c;
            auto close = [sum](uint32_t e) { return std::abs(int64_t(e) * 3 - int64_t(sum)) <= 3; };
            if (close(a) && close(b) && close(c))
                break;
        }
    }
    if ((sum + 1) / 3 != sum / 3)
        ++sum;
    Platform::RestorePriority(saved);
    cached = float(sum) / 3.0f;
    return cached;
}

sProcessorInfo ReadProcessorInfo()
{
    sProcessorInfo info;
    info.mHasCpuId = Platform::HasCpuId();
    if (!info.mHasCpuId)
        return info;
    const Platform::sCpuIdRegisters v = Platform::CpuId(0, 0);
    info.mMaxLeaf = v.mEax;
    std::memcpy(info.mVendor, &v.mEbx, 4);
    std::memcpy(info.mVendor + 4, &v.mEdx, 4);
    std::memcpy(info.mVendor + 8, &v.mEcx, 4);
    if (info.mMaxLeaf >= 1)
    {
        const Platform::sCpuIdRegisters f = Platform::CpuId(1, 0);
        info.mFamily = Bits(f.mEax, 8, 4);
        info.mExtendedFamily = Bits(f.mEax, 20, 8);
        info.mModel = Bits(f.mEax, 4, 4);
        info.mExtendedModel = Bits(f.mEax, 16, 4);
        info.mStepping = Bits(f.mEax, 0, 4);
        info.mMmx = f.mEdx & (1u << 23);
        info.mSse = f.mEdx & (1u << 25);
        info.mSse2 = f.mEdx & (1u << 26);
    }
    if (Platform::CpuId(0x80000000u, 0).mEax >= 0x80000004u)
    {
        for (uint32_t i = 0; i < 3; ++i)
        {
            const Platform::sCpuIdRegisters b = Platform::CpuId(0x80000002u + i, 0);
            std::memcpy(info.mBrand + i * 16, &b, 16);
        }
        // Brand strings are padded in front.
        const char* start = info.mBrand;
        while (*start == ' ')
            ++start;
        std::memmove(info.mBrand, start, std::strlen(start) + 1);
    }
    return info;
}
