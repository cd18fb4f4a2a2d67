#include "core/maths/bin_curve.h"

#include <new>

namespace Tallix
{
cBinCurve1D::cBinCurve1D(int capacity)
{
    if (capacity > 0)
    {
        mSamples = new (std::nothrow) float[capacity];
        if (mSamples)
            mFixedCapacity = capacity;
    }
}

cBinCurve1D::cBinCurve1D(int count, const float* values)
{
    SetValues(count, values);
    SetRange(1.0f, 1.0f);
    if (mCount >= 2)
        mInverseStep = static_cast<float>(mCount - 1);
}

cBinCurve1D::cBinCurve1D(const cBinCurve1D& other)
{
    *this = other;
}

cBinCurve1D& cBinCurve1D::operator=(const cBinCurve1D& other)
{
    if (this == &other)
        return *this;
    SetValues(other.mCount, other.mSamples);
    SetRange(other.mRange, other.mScale);
    return *this;
}

cBinCurve1D::~cBinCurve1D()
{
    ReleaseSamples();
    mSamples = nullptr;
}

void cBinCurve1D::ReleaseSamples()
{
    if (mOwnsSamples)
        delete[] mSamples;
    mSamples = nullptr;
    mCount = 0;
    mInverseStep = 0.0f;
    mRange = 0.0f;
    mScale = 0.0f;
}

bool cBinCurve1D::EnsureStorage(int count)
{
    if (mFixedCapacity > 0)
        return count <= mFixedCapacity;
    if (count != mCount || !mSamples)
    {
        ReleaseSamples();
        mSamples = new (std::nothrow) float[count];
        // Storage allocated here is always ours, whoever owned the previous samples.
        mOwnsSamples = 1;
    }
    return mSamples != nullptr;
}

void cBinCurve1D::SetValues(int count, const float* values)
{
    if (count <= 0 || !EnsureStorage(count))
        return;
    mCount = count;
    for (int i = 0; i < count; ++i)
        mSamples[i] = values ? values[i] : 0.0f;
}

void cBinCurve1D::SetRange(float range, float scale)
{
    mRange = range;
    mScale = scale;
    if (mCount >= 2)
    {
        mStep = range / static_cast<float>(mCount - 1);
        mInverseStep = 1.0f / mStep;
    }
    else
    {
        mStep = 0.0f;
        mInverseStep = 0.0f;
    }
}

} // namespace Tallix
