#include "core/maths/sine_table.h"

#include <cmath>
#include <new>

namespace
{
constexpr int kEntries = 4096;
constexpr int kIndexMask = kEntries - 1;
float* gSineTable = nullptr;

float LookUp(float u)
{
    // 64-bit so that large angles keep their low bits (the index wraps every full turn).
    const long long n = static_cast<long long>(u);
    const float f = u - static_cast<float>(n);
    const int i = static_cast<int>(n & kIndexMask);
    return gSineTable[i] + f * (gSineTable[i + 1] - gSineTable[i]);
}
} // namespace

void BuildSineTable()
{
    FreeSineTable();
    gSineTable = new (std::nothrow) float[kEntries + 1];
    if (!gSineTable)
        return;
    for (int i = 0; i <= kEntries; ++i)
        gSineTable[i] = std::sin(static_cast<float>(i) / kSineTableScale);
}

void FreeSineTable()
{
    delete[] gSineTable;
    gSineTable = nullptr;
}

float TableSin(float x)
{
    if (x == 0.0f)
        return 0.0f;
    const float value = LookUp(kSineTableScale * std::fabs(x));
    return x < 0.0f ? -value : value;
}

float TableCos(float x)
{
    if (x == 0.0f)
        return 1.0f;
    return LookUp(kSineTableScale * (std::fabs(x) + 1.5707964f));
}
